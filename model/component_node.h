// The component node: controls, passive controls and menu items (kinds
// above 100).
//
// Column arrays: visibility and text widths always have room for the column
// count once it is positive; titles keep the length they had when last set,
// and entries beyond it read as empty texts.
#pragma once

#include <memory>

#include "host/toolkit_styles.h"
#include "model/dialog_node.h"

class KivDBComponent : public KivDBDialog {
    KIV_DECLARE_CLASS(KivDBComponent)
public:
    static constexpr unsigned long kChecked = KivDlgCheck;
    static constexpr unsigned long kUnchecked = KivDlgUncheck;

    KivDBComponent() = default;
    KivDBComponent(const KivDBComponent& other);
    KivDBComponent& operator=(const KivDBComponent& other);
    ~KivDBComponent() override = default;

    virtual int GetTextHeight() const { return text_height_; }
    virtual void SetTextHeight(int value) { text_height_ = value; }
    virtual int GetTextWidth() const { return text_width_; }
    virtual void SetTextWidth(int value) { text_width_ = value; }
    virtual int GetMaxCharWidth() const { return max_char_width_; }
    virtual void SetMaxCharWidth(int value) { max_char_width_ = value; }
    virtual int GetColumnCount() const { return column_count_; }
    virtual void SetColumnCount(int count);
    virtual int GetVisibleColumnCount() const { return visible_column_count_; }
    virtual void SetVisibleColumnCount(int value) { visible_column_count_ = value; }
    virtual int GetVisibleLineCount() const { return visible_line_count_; }
    virtual void SetVisibleLineCount(int value) { visible_line_count_ = value; }
    // The getters copy column-count entries into the caller's array (left
    // untouched when the array was never set); the setters copy that many
    // entries from the caller's array. Null arrays are ignored.
    virtual void GetColumnTitles(KivUnicodeString* titles) const;
    virtual void SetColumnTitles(const KivUnicodeString* titles);
    virtual void GetColumnVisibility(int* flags) const;
    virtual void SetColumnVisibility(const int* flags);
    virtual void GetColumnTextWidths(int* widths) const;
    virtual void SetColumnTextWidths(const int* widths);
    virtual float GetFloatRangeMin() const { return float_min_; }
    virtual void SetFloatRangeMin(float value) { float_min_ = value; }
    virtual float GetFloatRangeMax() const { return float_max_; }
    virtual void SetFloatRangeMax(float value) { float_max_ = value; }
    virtual float GetFloatRangeStepCount() const { return float_step_count_; }
    virtual void SetFloatRangeStepCount(float value) { float_step_count_ = value; }
    virtual int GetIntRangeMin() const { return int_min_; }
    virtual void SetIntRangeMin(int value) { int_min_ = value; }
    virtual int GetIntRangeMax() const { return int_max_; }
    virtual void SetIntRangeMax(int value) { int_max_ = value; }
    virtual int GetIntRangeStepCount() const { return int_step_count_; }
    virtual void SetIntRangeStepCount(int value) { int_step_count_ = value; }
    virtual int GetIntRangeStep() const { return int_step_; }
    virtual void SetIntRangeStep(int value) { int_step_ = value; }
    virtual int GetBoxSize() const { return box_size_; }
    virtual void SetBoxSize(int value) { box_size_ = value; }
    virtual int GetDecimalPoint() const { return decimal_point_; }
    virtual void SetDecimalPoint(int value) { decimal_point_ = value; }
    virtual KivString GetValueFormat() const { return KivString(rare_.Get(kValueFormat)); }
    virtual void SetValueFormat(const KivString& format) { rare_.Set(kValueFormat, format.View()); }
    virtual KivString GetValMagnitude() const { return KivString(rare_.Get(kMagnitude)); }
    virtual void SetValMagnitude(const KivString& name) { rare_.Set(kMagnitude, name.View()); }
    virtual KivString GetValUnit() const { return KivString(rare_.Get(kUnit)); }
    virtual void SetValUnit(const KivString& name) { rare_.Set(kUnit, name.View()); }
    virtual int GetValPrecision() const { return precision_; }
    virtual void SetValPrecision(int value) { precision_ = value; }
    virtual KivUnicodeString GetCustomCode() const { return KivUnicodeString(rare_.Get(kCustomCode)); }
    virtual void SetCustomCode(const KivUnicodeString& code) { rare_.Set(kCustomCode, code.View()); }
    virtual unsigned long GetState() const { return state_; }
    virtual void SetState(unsigned long state) { state_ = static_cast<std::uint32_t>(state); }

private:
    void CopyComponentFields(const KivDBComponent& other);

    enum RareText { kUnit, kMagnitude, kValueFormat, kCustomCode, kRareTexts };

    // The column arrays of multi-column lists, made with the first of them.
    struct Columns {
        std::unique_ptr<KivUnicodeString[]> titles;
        int title_count = 0;  // entries the titles array holds
        std::unique_ptr<int[]> visibility;
        std::unique_ptr<int[]> widths;
        int room = 0;  // entries the visibility and width arrays hold
    };
    Columns& MadeColumns();

    // What a release reads (the texts block and the columns) follows the
    // node part at once, in its third line: a component takes four lines,
    // and a release reads the first three.
    int precision_ = 0;
    KivDBRareTexts<kRareTexts> rare_;
    std::unique_ptr<Columns> columns_;
    std::uint32_t state_ = kUnchecked;
    int decimal_point_ = 0;
    int box_size_ = 10;
    int int_step_ = 10;
    int int_step_count_ = 10;
    int int_min_ = 0;
    int int_max_ = 100;
    float float_step_count_ = 10.0f;
    float float_min_ = 0.0f;
    float float_max_ = 100.0f;
    int column_count_ = 0;
    int visible_column_count_ = 0;
    int visible_line_count_ = 0;
    int max_char_width_ = 0;
    int text_width_ = 0;
    int text_height_ = 0;
};
