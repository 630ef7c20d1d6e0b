// Words for the toolkit's style constants (toolkit_styles.h), for what
// designers read beside a constant's name.
#pragma once

#include "host/toolkit_styles.h"

// What a designer reads beside a style constant's name: a few words for
// each style a kind writes. Each row is made from the constant itself, so a
// caption names a constant that exists, with its value.
struct KivDlgStyleCaption {
    // Spelled exactly as the constant is in the source, since the row macro turns its argument
    // into text: the row for KivDlgWndModal holds "KivDlgWndModal". It points to a string literal,
    // so it lives as long as the program and is not to be freed; a copied row shares it.
    const char* name;
    // Taken from the same macro argument as the name, so the two cannot drift apart: a changed
    // value in toolkit_styles.h arrives here at the next build.
    KivDlgStyle value;
    // Text for reading, not a key, because rows may share it: KivDlgWndOK and KivDlgNfyOK both say
    // "OK button", and three rows say "Numbers with decimals". Tell rows apart by name.
    const char* words;
};
// Uses its first argument twice, once as text and once as a value:
// KIVDLG_CAPTION(KivDlgFraNoTitle, "No title") becomes {"KivDlgFraNoTitle", KivDlgFraNoTitle, "No
// title"}. A constant renamed or removed in toolkit_styles.h therefore stops the build here. The
// braces fill the fields by position, so their order must match the struct; swapping name and
// words there would still compile, as both are const char*. The macro is undefined after the
// table, so files including this header do not see it.
#define KIVDLG_CAPTION(constant, words) KivDlgStyleCaption{#constant, constant, words}
// One array shared by every source file that includes the header (inline), built at compile time,
// so it can be read from any thread and during static initialization. Its length comes from the
// rows and no empty row marks the end, so walk it with a range-for or std::size. Rows are grouped
// by the kind of constant and not sorted by name (the KivDlgWnd rows come before the KivDlgNfy
// ones), so a binary search by name would miss entries. Nothing here makes a new constant in
// toolkit_styles.h get a row, so a lookup has to allow for finding none.
inline constexpr KivDlgStyleCaption kKivDlgStyleCaptions[] = {
    KIVDLG_CAPTION(KivDlgWndFrameMDI, "Holds child windows (MDI frame)"),
    KIVDLG_CAPTION(KivDlgWndOleMode, "Embedded object mode"),
    KIVDLG_CAPTION(KivDlgWndOleInPlace, "Edited in place (embedded)"),
    KIVDLG_CAPTION(KivDlgWndModal, "Modal"),
    KIVDLG_CAPTION(KivDlgWndSmallDecoration, "Small title bar"),
    KIVDLG_CAPTION(KivDlgWndNoDecoration, "No title bar or border"),
    KIVDLG_CAPTION(KivDlgWndPointerLocation, "Opens at the pointer"),
    KIVDLG_CAPTION(KivDlgWndChildMDI, "Child window of an MDI frame"),
    KIVDLG_CAPTION(KivDlgWndAutoResize, "Resizes to its content"),
    KIVDLG_CAPTION(KivDlgWndNoResize, "Cannot be resized"),
    KIVDLG_CAPTION(KivDlgWndBtnBottom, "Buttons along the bottom"),
    KIVDLG_CAPTION(KivDlgWndNoButton, "No standard buttons"),
    KIVDLG_CAPTION(KivDlgWndOK, "OK button"),
    KIVDLG_CAPTION(KivDlgWndAPPLY, "Apply button"),
    KIVDLG_CAPTION(KivDlgWndCANCEL, "Cancel button"),
    KIVDLG_CAPTION(KivDlgWndHELP, "Help button"),
    KIVDLG_CAPTION(KivDlgWndBtnOKCancel, "OK and Cancel buttons"),
    KIVDLG_CAPTION(KivDlgWndBtnOKCancelPreview, "OK, Cancel and Preview buttons"),
    KIVDLG_CAPTION(KivDlgWndBtnOKApplyClose, "OK, Apply and Close buttons"),
    KIVDLG_CAPTION(KivDlgWndBtnClose, "Close button"),
    KIVDLG_CAPTION(KivDlgWndTitleBarHelp, "Help button in the title bar"),
    KIVDLG_CAPTION(KivDlgWndTopRight, "Opens at the top right"),
    KIVDLG_CAPTION(KivDlgNfyInformation, "Information icon"),
    KIVDLG_CAPTION(KivDlgNfyWarning, "Warning icon"),
    KIVDLG_CAPTION(KivDlgNfyAction, "Action icon"),
    KIVDLG_CAPTION(KivDlgNfyError, "Error icon"),
    KIVDLG_CAPTION(KivDlgNfyAbortRetryIgnore, "Abort, Retry and Ignore buttons"),
    KIVDLG_CAPTION(KivDlgNfyOK, "OK button"),
    KIVDLG_CAPTION(KivDlgNfyOKCancel, "OK and Cancel buttons"),
    KIVDLG_CAPTION(KivDlgNfyYesNo, "Yes and No buttons"),
    KIVDLG_CAPTION(KivDlgNfyYesNoCancel, "Yes, No and Cancel buttons"),
    KIVDLG_CAPTION(KivDlgNfyRetryCancel, "Retry and Cancel buttons"),
    KIVDLG_CAPTION(KivDlgFolderChooser, "Chooses a folder"),
    KIVDLG_CAPTION(KivDlgFileSave, "Saves a file"),
    KIVDLG_CAPTION(KivDlgFileMultisel, "Several files at once"),
    KIVDLG_CAPTION(KivDlgCtrHorizontal, "Horizontal"),
    KIVDLG_CAPTION(KivDlgCtrVertical, "Vertical"),
    KIVDLG_CAPTION(KivDlgSplResizeFirstPane, "The first pane grows"),
    KIVDLG_CAPTION(KivDlgFraNoTitle, "No title"),
    KIVDLG_CAPTION(KivDlgFraNoFrame, "No border"),
    KIVDLG_CAPTION(KivDlgTlbDockOnTop, "Docked at the top"),
    KIVDLG_CAPTION(KivDlgTlbDockOnBottom, "Docked at the bottom"),
    KIVDLG_CAPTION(KivDlgTlbDockOnLeft, "Docked on the left"),
    KIVDLG_CAPTION(KivDlgTlbDockOnRight, "Docked on the right"),
    KIVDLG_CAPTION(KivDlgTlbUnDock, "Floating"),
    KIVDLG_CAPTION(KivDlgMnuPinnable, "Can be pinned open"),
    KIVDLG_CAPTION(KivDlgMnuHelp, "The help menu"),
    KIVDLG_CAPTION(KivDlgMnuWorkBench, "The workbench menu"),
    KIVDLG_CAPTION(KivDlgCtxEmpty, "Starts empty"),
    KIVDLG_CAPTION(KivDlgCtxNoConcat, "Not joined to the parent's menu"),
    KIVDLG_CAPTION(KivDlgPusRepetitive, "Repeats while held"),
    KIVDLG_CAPTION(KivDlgPusNoShadow, "Flat"),
    KIVDLG_CAPTION(KivDlgLabLeftTEXT, "Text on the left"),
    KIVDLG_CAPTION(KivDlgLstMultisel, "Several items at once"),
    KIVDLG_CAPTION(KivDlgCmbDropDown, "Drops down a list"),
    KIVDLG_CAPTION(KivDlgCmbOptionStyle, "Option menu"),
    KIVDLG_CAPTION(KivDlgCmbEntry, "Takes typed text"),
    KIVDLG_CAPTION(KivDlgCmbDouble, "Numbers with decimals"),
    KIVDLG_CAPTION(KivDlgEdtMultiline, "Several lines"),
    KIVDLG_CAPTION(KivDlgEdtNoScrollBar, "No scroll bar"),
    KIVDLG_CAPTION(KivDlgEdtPassword, "Hides what is typed"),
    KIVDLG_CAPTION(KivDlgEdtInteger, "Whole numbers only"),
    KIVDLG_CAPTION(KivDlgEdtFloat, "Numbers with decimals"),
    KIVDLG_CAPTION(KivDlgEdtDouble, "Numbers with double precision"),
    KIVDLG_CAPTION(KivDlgEdtAlphabetical, "Letters only"),
    KIVDLG_CAPTION(KivDlgEdtNumerical, "Digits only"),
    KIVDLG_CAPTION(KivDlgEdtAlphanumerical, "Letters and digits only"),
    KIVDLG_CAPTION(KivDlgEdtReadOnly, "Read only"),
    KIVDLG_CAPTION(KivDlgSpnEntry, "Takes typed values"),
    KIVDLG_CAPTION(KivDlgSpnDouble, "Numbers with decimals"),
    KIVDLG_CAPTION(KivDlgSldNoValue, "No value shown"),
    KIVDLG_CAPTION(KivDlgLabLeft, "Aligned left"),
    KIVDLG_CAPTION(KivDlgLabFramed, "Framed"),
    KIVDLG_CAPTION(KivDlgLabCenter, "Centred"),
    KIVDLG_CAPTION(KivDlgLabRight, "Aligned right"),
};
#undef KIVDLG_CAPTION
