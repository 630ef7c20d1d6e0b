# The tree, with catalogs by default, without on request, in another language.
kivdb show examples/Settings.KivDlg
kivdb show --no-catalogs examples/Settings.KivDlg
kivdb show --path examples/fr examples/Settings.KivDlg
kivdb show examples/Drawing.KivDlg
kivdb show examples/OpenDrawing.KivDlg
kivdb show examples/ConfirmDelete.KivDlg
kivdb show --path examples CanvasMenu
kivdb show data/BadKeyword.KivDlg
