# SPDX-License-Identifier: GPL-2.0-or-later
# fish completion for minateru.
# A new option is one more line below.

# A picture for the window goes without --set, --restore, --list-monitors, --help and
# --version.
complete -c minateru -n '__fish_contains_opt -s h set restore list-monitors help version' -f
complete -c minateru -l set -r -F -d 'Compose a picture and show it on the desktop'
complete -c minateru -l style -x -a '0\t"Fit, halftone" 1\tCentre 2\tTile 3\tStretch 4\t"Fit, high quality" fit\t"Fit, halftone" centre\tCentre center\tCentre tile\tTile stretch\tStretch fit-smooth\t"Fit, high quality"' -d 'Display style of --set'
complete -c minateru -l destination -r -k -a '(__fish_complete_suffix .bmp)' -d 'Wallpaper file that --set writes'
complete -c minateru -l monitor -x -a '(minateru --list-monitors 2>/dev/null | string split -f1 " ")' -d 'Show the picture of --set on that monitor alone'
complete -c minateru -l list-monitors -d "Print the monitors' names, sizes and places"
complete -c minateru -l restore -d 'Show the recorded wallpaper again'
complete -c minateru -l watch -d 'With --restore: restore again whenever the monitors change'
complete -c minateru -s h -l help -d 'Print the usage and exit'
complete -c minateru -l version -d 'Print the version and exit'
# Qt's own options.
complete -c minateru -o platform -x -a 'xcb wayland offscreen' -d "Qt's platform plugin"
complete -c minateru -o display -x -d 'X display'
complete -c minateru -o style -x -d "Qt's widget style"
complete -c minateru -o stylesheet -r -F -d "Qt's style sheet"
complete -c minateru -o geometry -x -d "The window's size and place"
complete -c minateru -o reverse -d 'Lay the window out right to left'
