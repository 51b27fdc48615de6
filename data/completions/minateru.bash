# SPDX-License-Identifier: GPL-2.0-or-later
# bash completion for minateru.
# A new option goes into the word list below; one that takes a value gets its own
# case too.

_minateru()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --set)
            _filedir
            return
            ;;
        --style)
            COMPREPLY=($(compgen -W '0 1 2 3 4' -- "$cur"))
            return
            ;;
        --destination)
            _filedir bmp
            return
            ;;
        --monitor)
            COMPREPLY=($(compgen -W "$(minateru --list-monitors 2>/dev/null | cut -d' ' -f1)" -- "$cur"))
            return
            ;;
    esac
    $split && return

    # --help, --version and --list-monitors go alone; --restore takes --watch only.
    local word
    for word in "${words[@]:1:cword-1}"; do
        case $word in
            -h | --help | --version | --list-monitors) return ;;
            --restore)
                [[ $cur == -* ]] && COMPREPLY=($(compgen -W '--watch' -- "$cur"))
                return
                ;;
        esac
    done
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--set --style --destination --monitor --list-monitors --restore --watch --help --version' -- "$cur"))
    fi
} &&
    complete -F _minateru minateru
