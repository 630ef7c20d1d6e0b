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

    virtual KivUnicodeString GetOKTitle() const { return KivUnicodeString(rare_.Get(kOkTitle)); }
    virtual KivUnicodeString GetAPPLYTitle() const { return KivUnicodeString(rare_.Get(kApplyTitle)); }
    virtual KivUnicodeString GetCANCELTitle() const { return KivUnicodeString(rare_.Get(kCancelTitle)); }
    virtual KivUnicodeString GetHELPTitle() const { return KivUnicodeString(rare_.Get(kHelpTitle)); }
    virtual KivUnicodeString GetBFilter() const { return KivUnicodeString(rare_.Get(kFilterTitle)); }
    virtual void SetOKTitle(const KivUnicodeString& text) { rare_.Set(kOkTitle, text.View()); }
    virtual void SetAPPLYTitle(const KivUnicodeString& text) { rare_.Set(kApplyTitle, text.View()); }
    virtual void SetCANCELTitle(const KivUnicodeString& text) { rare_.Set(kCancelTitle, text.View()); }
    virtual void SetHELPTitle(const KivUnicodeString& text) { rare_.Set(kHelpTitle, text.View()); }
    virtual void SetBFilter(const KivUnicodeString& text) { rare_.Set(kFilterTitle, text.View()); }
    // Stores the page when it is within 1..GetChildCount(); else changes nothing.
    virtual void SetActiveTabPage(int page);
    // 0 unless a tab container; 1 for a tab container with one child.
    virtual int GetActiveTabPage() const;
    virtual void SetDefaultButton(int button_bit) { default_button_ = button_bit; }
    virtual int GetDefaultButton() const { return default_button_; }
    virtual KivUnicodeString GetFilterLabel() const { return KivUnicodeString(rare_.Get(kFilterLabel)); }
    virtual KivUnicodeString GetDirectoriesLabel() const { return KivUnicodeString(rare_.Get(kDirectoriesLabel)); }
    virtual KivUnicodeString GetFilesLabel() const { return KivUnicodeString(rare_.Get(kFilesLabel)); }
    virtual KivUnicodeString GetSelectionLabel() const { return KivUnicodeString(rare_.Get(kSelectionLabel)); }
    virtual void SetFilterLabel(const KivUnicodeString& text) { rare_.Set(kFilterLabel, text.View()); }
    virtual void SetDirectoriesLabel(const KivUnicodeString& text) { rare_.Set(kDirectoriesLabel, text.View()); }
    virtual void SetFilesLabel(const KivUnicodeString& text) { rare_.Set(kFilesLabel, text.View()); }
    virtual void SetSelectionLabel(const KivUnicodeString& text) { rare_.Set(kSelectionLabel, text.View()); }
    virtual KivUnicodeString GetText() const { return KivUnicodeString(rare_.Get(kText)); }
    virtual void SetText(const KivUnicodeString& text) { rare_.Set(kText, text.View()); }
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
    // Only windows and file dialogs have button titles and labels.
    enum RareText {
        kText, kSelectionLabel, kFilesLabel, kDirectoriesLabel, kFilterLabel,
        kFilterTitle, kHelpTitle, kCancelTitle, kApplyTitle, kOkTitle, kRareTexts
    };

    KivRawCollint row_flags_;
    KivRawCollint column_flags_;
    int rows_ = 0;
    int columns_ = 0;
    KivDBRareTexts<kRareTexts> rare_;
    int default_button_ = 0;
    int active_tab_page_ = 0;
};
