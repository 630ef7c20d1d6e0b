// The container node: windows, containers, bars and menus (kinds below 100).
#pragma once

#include "host/lists.h"
#include "model/dialog_node.h"

class KivDBLayoutGrid;

class KivDBContainer : public KivDBDialog {
    KIV_DECLARE_CLASS(KivDBContainer)
public:
    KivDBContainer() = default;
    KivDBContainer(const KivDBContainer& other) = default;
    // Copies the container fields before the node part, which may let go of
    // the source when it is one of this node's own children.
    KivDBContainer& operator=(const KivDBContainer& other);
    ~KivDBContainer() override = default;

    virtual KivUnicodeString GetOKTitle() const { return ok_title_; }
    virtual KivUnicodeString GetAPPLYTitle() const { return apply_title_; }
    virtual KivUnicodeString GetCANCELTitle() const { return cancel_title_; }
    virtual KivUnicodeString GetHELPTitle() const { return help_title_; }
    virtual KivUnicodeString GetBFilter() const { return filter_title_; }
    virtual void SetOKTitle(const KivUnicodeString& text) { ok_title_ = text; }
    virtual void SetAPPLYTitle(const KivUnicodeString& text) { apply_title_ = text; }
    virtual void SetCANCELTitle(const KivUnicodeString& text) { cancel_title_ = text; }
    virtual void SetHELPTitle(const KivUnicodeString& text) { help_title_ = text; }
    virtual void SetBFilter(const KivUnicodeString& text) { filter_title_ = text; }
    // Stores the page when it is within 1..GetChildCount(); else changes nothing.
    virtual void SetActiveTabPage(int page);
    // 0 unless a tab container; 1 for a tab container with one child.
    virtual int GetActiveTabPage() const;
    virtual void SetDefaultButton(int button_bit) { default_button_ = button_bit; }
    virtual int GetDefaultButton() const { return default_button_; }
    virtual KivUnicodeString GetFilterLabel() const { return filter_label_; }
    virtual KivUnicodeString GetDirectoriesLabel() const { return directories_label_; }
    virtual KivUnicodeString GetFilesLabel() const { return files_label_; }
    virtual KivUnicodeString GetSelectionLabel() const { return selection_label_; }
    virtual void SetFilterLabel(const KivUnicodeString& text) { filter_label_ = text; }
    virtual void SetDirectoriesLabel(const KivUnicodeString& text) { directories_label_ = text; }
    virtual void SetFilesLabel(const KivUnicodeString& text) { files_label_ = text; }
    virtual void SetSelectionLabel(const KivUnicodeString& text) { selection_label_ = text; }
    virtual KivUnicodeString GetText() const { return text_; }
    virtual void SetText(const KivUnicodeString& text) { text_ = text; }
    // Grid size: columns first, then rows.
    virtual void GetLayout(int& columns, int& rows) const;
    virtual void SetLayout(int columns, int rows);
    // Column flags first, then row flags, each array with room for the
    // current count; a null array, or a count of 0 or below, is not written.
    virtual void GetResizeability(int* column_flags, int* row_flags) const;
    // Takes as many flags as the grid has columns (rows) now; a null array
    // leaves its list unchanged.
    virtual void SetResizeability(int* column_flags, int* row_flags);
    // Places every child found in the grid's cells and takes the grid size.
    virtual void SetLayoutFromGrid(KivDBLayoutGrid* grid);

private:
    KivRawCollint row_flags_;
    KivRawCollint column_flags_;
    int rows_ = 0;
    int columns_ = 0;
    KivUnicodeString text_;
    KivUnicodeString selection_label_;
    KivUnicodeString files_label_;
    KivUnicodeString directories_label_;
    KivUnicodeString filter_label_;
    int default_button_ = 0;
    KivUnicodeString filter_title_;
    KivUnicodeString help_title_;
    KivUnicodeString cancel_title_;
    KivUnicodeString apply_title_;
    KivUnicodeString ok_title_;
    int active_tab_page_ = 0;
};
