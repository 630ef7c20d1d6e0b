// The settings each kind of widget takes from its node, in the order they
// are applied. They serve both the construction of a widget and its
// configuration from an existing one.
#pragma once

class KivDialog;
class KivDBDialog;
class KivDBContainer;
class KivDBComponent;
class KivDlgDocument;
class KivDlgDialog;
class KivDlgNotify;
class KivDlgFile;
class KivDlgContainer;
class KivDlgTabContainer;
class KivDlgTabPage;
class KivDlgFrame;
class KivDlgCheckButton;
class KivDlgRadioButton;
class KivDlgCheckItem;
class KivDlgRadioItem;
class KivDlgSelectorList;
class KivDlgMultiList;
class KivDlgCombo;
class KivDlgEditor;
class KivDlgSpinner;
class KivDlgSlider;
class KivDlgScrollBar;
class KivDlgProgress;

void SetDocumentAttributes(KivDBContainer* node, KivDlgDocument* widget);
void SetDialogAttributes(KivDBContainer* node, KivDlgDialog* widget);
void SetNotifyAttributes(KivDBContainer* node, KivDlgNotify* widget);
void SetFileAttributesW(KivDBDialog* node, KivDlgFile* widget);
void SetContainerAttributes(KivDBDialog* node, KivDlgContainer* widget);
void SetTabContainerAttributes(KivDBContainer* node, KivDlgTabContainer* widget);
void SetTabPageAttributes(KivDBContainer* node, KivDlgTabPage* widget);
void SetFrameAttributes(KivDBContainer* node, KivDlgFrame* widget);
void SetCheckButtonAttributes(KivDBComponent* node, KivDlgCheckButton* widget);
void SetRadioButtonAttributes(KivDBComponent* node, KivDlgRadioButton* widget);
void SetCheckItemAttributes(KivDBComponent* node, KivDlgCheckItem* widget);
void SetRadioItemAttributes(KivDBComponent* node, KivDlgRadioItem* widget);
void SetSelectorListAttributes(KivDBComponent* node, KivDlgSelectorList* widget);
void SetMultiListAttributes(KivDBComponent* node, KivDlgMultiList* widget);
void SetComboAttributes(KivDBComponent* node, KivDlgCombo* widget);
void SetEditorAttributes(KivDBComponent* node, KivDlgEditor* widget);
void SetSpinnerAttributes(KivDBComponent* node, KivDlgSpinner* widget);
void SetSliderAttributes(KivDBComponent* node, KivDlgSlider* widget);
void SetScrollBarAttributes(KivDBComponent* node, KivDlgScrollBar* widget);
void SetProgressAttributes(KivDBComponent* node, KivDlgProgress* widget);
// The grid placement only, shared by label, separator, push button, icon
// box, splitter and black box (whose content is the application's, but whose
// cell is the description's: without it the box would sit at its window's
// corner, over the widgets placed there).
void SetLabelAttributes(KivDBDialog* node, KivDialog* widget);
inline constexpr auto SetSeparatorAttributes = SetLabelAttributes;
inline constexpr auto SetPushButtonAttributes = SetLabelAttributes;
inline constexpr auto SetIconBoxAttributes = SetLabelAttributes;
inline constexpr auto SetSplitterAttributes = SetLabelAttributes;
inline constexpr auto SetBlackBoxAttributes = SetLabelAttributes;
