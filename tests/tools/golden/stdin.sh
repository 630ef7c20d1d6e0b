# "-" reads standard input for check, show, fmt and generate. Its catalogs
# are found along --path (or $KivMsgCatalogPath) by the name --name gives,
# else by the root's name.
#   from FILE ARGS...: kivdb ARGS with FILE on standard input
from() {
    local file=$1
    shift
    echo "(standard input: $file)"
    kivdb "$@" <"$file"
}
sed 's/Settings/Renamed/' examples/Settings.KivDlg >Renamed.KivDlg
: >Nothing.KivDlg
from examples/Settings.KivDlg check -
from data/BadType.KivDlg check examples/Settings.KivDlg -
from Nothing.KivDlg check -
from examples/Settings.KivDlg check - -
from examples/ConfirmDelete.KivDlg show --path examples -
from Renamed.KivDlg show --path examples/fr - --name Settings
from Renamed.KivDlg show --path examples/fr -
from examples/Settings.KivDlg generate rsc --path examples -
from data/Messy.KivDlg fmt -
from data/Reordered.KivDlg fmt --check -
from data/Reordered.KivDlg fmt -l - examples/Settings.KivDlg
from data/Commented.KivDlg fmt -
from data/Messy.KivDlg fmt -i -
# Elsewhere "-" is a name like any other.
from examples/Settings.KivDlg build -
