// The dialog toolkit's named constants: style flags, window buttons, grid
// justification. A style bit means different things for different kinds
// (0x40000 is KivDlgWndNoResize on a dialog, KivDlgCtrHorizontal on a
// splitter), so several names share a value; each name is defined once.
// Generated creation code names these constants, and the description model
// builds its name tables from them.
#pragma once

#include <cstdint>

using KivDlgStyle = std::uint64_t;

// Every widget.
inline constexpr KivDlgStyle KivDlgGridLayout = 0x1;
inline constexpr KivDlgStyle KivDlgShow = 0x2;
inline constexpr KivDlgStyle KivDlgHide = 0x4;
inline constexpr KivDlgStyle KivDlgEnable = 0x8;
inline constexpr KivDlgStyle KivDlgDisable = 0x10;
inline constexpr KivDlgStyle KivDlgUndefined = 0x20;
inline constexpr KivDlgStyle KivDlgPowerInputLink = 0x100;
inline constexpr KivDlgStyle KivDlgNoExternResource = 0x80000000;

// Windows.
inline constexpr KivDlgStyle KivDlgWndModal = 0x200;
inline constexpr KivDlgStyle KivDlgWndOK = 0x400;
inline constexpr KivDlgStyle KivDlgWndCANCEL = 0x800;
inline constexpr KivDlgStyle KivDlgWndHELP = 0x1000;
inline constexpr KivDlgStyle KivDlgWndAPPLY = 0x2000;
inline constexpr KivDlgStyle KivDlgWndNoButton = 0x4000;
inline constexpr KivDlgStyle KivDlgWndSmallDecoration = 0x8000;
inline constexpr KivDlgStyle KivDlgWndPREVIEW = 0x10000;
inline constexpr KivDlgStyle KivDlgWndFrameMDI = 0x10000;
inline constexpr KivDlgStyle KivDlgWndChildMDI = 0x20000;
inline constexpr KivDlgStyle KivDlgWndNoResize = 0x40000;
inline constexpr KivDlgStyle KivDlgWndBtnBottom = 0x80000;
inline constexpr KivDlgStyle KivDlgWndNoDecoration = 0x100000;
inline constexpr KivDlgStyle KivDlgWndPointerLocation = 0x200000;
inline constexpr KivDlgStyle KivDlgWndAutoResize = 0x400000;
inline constexpr KivDlgStyle KivDlgWndCLOSE = 0x800000;
inline constexpr KivDlgStyle KivDlgWndTitleBarHelp = 0x1000000;
inline constexpr KivDlgStyle KivDlgWndBtnOKCancel = 0x2000000;
inline constexpr KivDlgStyle KivDlgWndBtnOKCancelPreview = 0x4000000;
inline constexpr KivDlgStyle KivDlgWndOleMode = 0x4000000;
inline constexpr KivDlgStyle KivDlgWndBtnOKApplyClose = 0x8000000;
inline constexpr KivDlgStyle KivDlgWndOleInPlace = 0x8000000;
inline constexpr KivDlgStyle KivDlgWndBtnClose = 0x10000000;
inline constexpr KivDlgStyle KivDlgWndTopRight = 0x20000000;

// Notify windows.
inline constexpr KivDlgStyle KivDlgNfyAbortRetryIgnore = 0x80000;
inline constexpr KivDlgStyle KivDlgNfyOK = 0x100000;
inline constexpr KivDlgStyle KivDlgNfyOKCancel = 0x200000;
inline constexpr KivDlgStyle KivDlgNfyRetryCancel = 0x400000;
inline constexpr KivDlgStyle KivDlgNfyYesNo = 0x800000;
inline constexpr KivDlgStyle KivDlgNfyYesNoCancel = 0x1000000;
inline constexpr KivDlgStyle KivDlgNfyAction = 0x2000000;
inline constexpr KivDlgStyle KivDlgNfyInformation = 0x4000000;
inline constexpr KivDlgStyle KivDlgNfyWarning = 0x8000000;
inline constexpr KivDlgStyle KivDlgNfyError = 0x10000000;

// File windows.
inline constexpr KivDlgStyle KivDlgFileSave = 0x800000;
inline constexpr KivDlgStyle KivDlgFileMultisel = 0x2000000;
inline constexpr KivDlgStyle KivDlgFolderChooser = 0x10000000;

// Orientation (splitter, slider, scroll bar, separator, icon box).
inline constexpr KivDlgStyle KivDlgCtrHorizontal = 0x40000;
inline constexpr KivDlgStyle KivDlgCtrVertical = 0x80000;

// Containers, bars and menus.
inline constexpr KivDlgStyle KivDlgSplResizeFirstPane = 0x100000;
inline constexpr KivDlgStyle KivDlgFraNoTitle = 0x40000;
inline constexpr KivDlgStyle KivDlgFraNoFrame = 0x80000;
inline constexpr KivDlgStyle KivDlgTlbDockOnTop = 0x20000;
inline constexpr KivDlgStyle KivDlgTlbDockOnBottom = 0x40000;
inline constexpr KivDlgStyle KivDlgTlbDockOnLeft = 0x80000;
inline constexpr KivDlgStyle KivDlgTlbDockOnRight = 0x100000;
inline constexpr KivDlgStyle KivDlgTlbUnDock = 0x200000;
inline constexpr KivDlgStyle KivDlgMnuHelp = 0x20000;
inline constexpr KivDlgStyle KivDlgMnuPinnable = 0x40000;
inline constexpr KivDlgStyle KivDlgMnuWorkBench = 0x80000;
inline constexpr KivDlgStyle KivDlgCtxEmpty = 0x20000;
inline constexpr KivDlgStyle KivDlgCtxNoConcat = 0x40000;

// Controls.
inline constexpr KivDlgStyle KivDlgPusRepetitive = 0x40000;
inline constexpr KivDlgStyle KivDlgPusNoShadow = 0x80000;
inline constexpr KivDlgStyle KivDlgLabLeftTEXT = 0x40000;
inline constexpr KivDlgStyle KivDlgCheck = 0x40000;
inline constexpr KivDlgStyle KivDlgUncheck = 0x80000;
inline constexpr KivDlgStyle KivDlgLstMultisel = 0x40000;
inline constexpr KivDlgStyle KivDlgCmbDouble = 0x20000;
inline constexpr KivDlgStyle KivDlgCmbDropDown = 0x40000;
inline constexpr KivDlgStyle KivDlgCmbUpSort = 0x80000;
inline constexpr KivDlgStyle KivDlgCmbEntry = 0x100000;
inline constexpr KivDlgStyle KivDlgCmbOptionStyle = 0x200000;
inline constexpr KivDlgStyle KivDlgCmbColor = 0x400000;
inline constexpr KivDlgStyle KivDlgCmbLineType = 0x800000;
inline constexpr KivDlgStyle KivDlgCmbBitmap = 0x1000000;
inline constexpr KivDlgStyle KivDlgEdtDouble = 0x20000;
inline constexpr KivDlgStyle KivDlgEdtPassword = 0x40000;
inline constexpr KivDlgStyle KivDlgEdtMultiline = 0x80000;
inline constexpr KivDlgStyle KivDlgEdtWrap = 0x100000;
inline constexpr KivDlgStyle KivDlgEdtInteger = 0x200000;
inline constexpr KivDlgStyle KivDlgEdtFloat = 0x400000;
inline constexpr KivDlgStyle KivDlgEdtAlphabetical = 0x800000;
inline constexpr KivDlgStyle KivDlgEdtNumerical = 0x1000000;
inline constexpr KivDlgStyle KivDlgEdtAlphanumerical = 0x2000000;
inline constexpr KivDlgStyle KivDlgEdtReadOnly = 0x4000000;
inline constexpr KivDlgStyle KivDlgEdtNoScrollBar = 0x8000000;
inline constexpr KivDlgStyle KivDlgSpnDouble = 0x20000;
inline constexpr KivDlgStyle KivDlgSpnEntry = 0x40000;
inline constexpr KivDlgStyle KivDlgSpnUserIncrement = 0x80000;
inline constexpr KivDlgStyle KivDlgSldNoValue = 0x100000;
inline constexpr KivDlgStyle KivDlgLabRight = 0x40000;
inline constexpr KivDlgStyle KivDlgLabCenter = 0x80000;
inline constexpr KivDlgStyle KivDlgLabLeft = 0x100000;
inline constexpr KivDlgStyle KivDlgLabFramed = 0x200000;

// Grid justification: four side bits and a size field of two bits.
inline constexpr unsigned KIVGRID_LEFT = 2;
inline constexpr unsigned KIVGRID_RIGHT = 4;
inline constexpr unsigned KIVGRID_TOP = 8;
inline constexpr unsigned KIVGRID_BOTTOM = 16;
inline constexpr unsigned KIVGRID_4SIDES = KIVGRID_LEFT | KIVGRID_RIGHT | KIVGRID_TOP | KIVGRID_BOTTOM;
inline constexpr unsigned KIVGRID_CST_WIDTH = 32;
inline constexpr unsigned KIVGRID_CST_HEIGHT = 64;
inline constexpr unsigned KIVGRID_CST_SIZE = KIVGRID_CST_WIDTH | KIVGRID_CST_HEIGHT;
inline constexpr unsigned KIVGRID_CENTER = KIVGRID_4SIDES | KIVGRID_CST_SIZE;
