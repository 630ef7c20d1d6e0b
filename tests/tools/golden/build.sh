# The runtime road: the facade fills a widget of the root's kind.
for f in examples/*.KivDlg; do kivdb build "$f"; done
kivdb build examples/Settings.KivDlg --find Zoom --find Pages --find Settings
KivMsgCatalogPath=examples kivdb build ConfirmDelete --find Nothing
kivdb build data/NoName.KivDlg
