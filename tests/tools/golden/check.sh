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
# What the reader passes over, and every problem of one file at once: each
# at its word, with a stable code; --werror fails on warnings; JSON for tools.
kivdb check data/Mistakes.KivDlg
kivdb check data/Wide.KivDlg
kivdb check --werror data/Wide.KivDlg
kivdb check --format=json data/Wide.KivDlg data/MissingSemicolon.KivDlg
kivdb check --format=json data/Nowhere.KivDlg
# With catalogs: the texts the dialog needs that they lack or leave empty.
kivdb check --catalogs data/Shop.KivDlg
# A text cut short after a list, a NUL byte, a byte order mark.
printf 'KivDlgDialog Cut\n{\n  ROWRES = { 0, 2 };\n  WIDTH = 5' > Cut.KivDlg
printf 'KivDlgDialog Nul\n{\n  WIDTH = 5;\0\n}\n' > Nul.KivDlg
printf '\357\273\277KivDlgDialog Bom\n{\n  WIDTH = 5;\n}\n' > Bom.KivDlg
kivdb check Cut.KivDlg Nul.KivDlg Bom.KivDlg
printf '\377 { }\n' > Byte.KivDlg
kivdb check --format=json Byte.KivDlg
kivdb show Bom.KivDlg
# Standard input: its catalogs go by its root's name.
kivdb check --catalogs --path data - < data/Shop.KivDlg
