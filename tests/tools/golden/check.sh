# Every example loads; broken files report FILE:LINE: error: MESSAGE with
# 1-based lines; names are looked up along the search path.
kivdb check examples/*.KivDlg examples/fr/../Settings.KivDlg
kivdb check data/BadType.KivDlg data/NoName.KivDlg data/BadKeyword.KivDlg data/MissingSemicolon.KivDlg
kivdb check data/Empty.KivDlg data/NoRoot.KivDlg data/Unterminated.KivDlg data/Nowhere.KivDlg
kivdb check data/Twice.KivDlg data/Loop.KivDlg
kivdb check examples/Settings.KivDlg data/BadType.KivDlg
KivMsgCatalogPath="nowhere;examples" kivdb check Settings Drawing
kivdb check --path "data;examples" Settings Nowhere
# ":" is no separator: a hint says so, unless -q or a directory of that name.
kivdb check --path "data:examples" Settings
kivdb check -q --path "data:examples" Settings
mkdir -p "with:colon" && cp examples/Settings.KivDlg "with:colon/"
kivdb check --path "with:colon" Settings
# A FILE is the file read: one of the same name on --path is an error.
mkdir -p shadow "semi;colon"
cp examples/ConfirmDelete.KivDlg shadow/Settings.KivDlg
cp examples/ConfirmDelete.KivDlg "semi;colon/"
kivdb check --path shadow examples/Settings.KivDlg
kivdb check "semi;colon/ConfirmDelete.KivDlg"
