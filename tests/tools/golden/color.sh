# Colour only on a terminal: off there with NO_COLOR, TERM=dumb or
# --color=never, on anywhere with --color=always (which beats NO_COLOR).
# `script` gives the command a terminal; its carriage returns are dropped.
#   on_terminal ENVIRONMENT ARGS...   (ENVIRONMENT may be "")
on_terminal() {
    local environment=$1
    shift
    echo "\$ (on a terminal) ${environment:+$environment }kivdb $*"
    : >no-input
    script -qec "env TERM=xterm $environment $kivdb_binary $*" typescript <no-input | tr -d '\r'
    echo "--- exit ${PIPESTATUS[0]}"
}
on_terminal "" check data/BadType.KivDlg
on_terminal NO_COLOR=1 check data/BadType.KivDlg
on_terminal NO_COLOR= check data/BadType.KivDlg
on_terminal TERM=dumb check data/BadType.KivDlg
on_terminal "" check --color=never data/BadType.KivDlg
on_terminal "" check --color=auto --path data:examples Settings
kivdb check data/BadType.KivDlg
kivdb check --color=always data/BadType.KivDlg
echo "(NO_COLOR=1)"
NO_COLOR=1 kivdb check --color=always data/BadType.KivDlg
kivdb fmt --check --color=always data/Reordered.KivDlg
kivdb check --color=sometimes data/BadType.KivDlg
# Messages of every subcommand take the same colours.
kivdb fmt --color=always data/Commented.KivDlg
kivdb catalogs --color=always data/Sparse.KivDlg
