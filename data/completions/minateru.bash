# SPDX-License-Identifier: GPL-2.0-or-later
# bash completion for minateru.
# A new option goes into the word list below; one that takes a value gets its own
# case too.

_minateru()
{
    local cur prev words cword split
    _init_completion -s || return

    # After "--" every word is a picture for the window.
    local i
    for ((i = 1; i < cword; i++)); do
        [[ ${words[i]} == -- ]] && {
            _filedir
            return
        }
    done

    case $prev in
        --set)
            _filedir
            return
            ;;
        --style)
            COMPREPLY=($(compgen -W '0 1 2 3 4 fit centre center tile stretch fit-smooth' -- "$cur"))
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
        # Qt's own options and their values.
        -platform)
            COMPREPLY=($(compgen -W 'xcb wayland offscreen' -- "$cur"))
            return
            ;;
        -stylesheet)
            _filedir qss
            return
            ;;
        -platformpluginpath)
            _filedir -d
            return
            ;;
        -platformtheme | -plugin | -qwindowgeometry | -qwindowicon | -qwindowtitle | -session | -display | -geometry | -style)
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
    local options='--set --style --destination --monitor --list-monitors --restore --watch --help --version'
    if [[ $cur == --* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options -h -platform -display -style -stylesheet -geometry -reverse" -- "$cur"))
    else
        # A picture for the window, which goes without --set.
        for word in "${words[@]:1:cword-1}"; do
            [[ $word == --set || $word == --set=* ]] && return
        done
        _filedir
    fi
} &&
    complete -F _minateru minateru
