# A container's grid of cells, and --clean.
kivdb layout examples/Settings.KivDlg Identity
kivdb layout examples/Settings.KivDlg Files
kivdb layout examples/Drawing.KivDlg Drawing
kivdb layout data/Sparse.KivDlg Main
kivdb layout data/Sparse.KivDlg Main --clean
kivdb layout data/Sparse.KivDlg Main --clean -i
kivdb layout data/Sparse.KivDlg Main
kivdb layout examples/Settings.KivDlg Zoom
kivdb layout examples/Settings.KivDlg Missing
