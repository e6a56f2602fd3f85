/*
 * A modal dialog that collects a code, a name and a sharing flag for a condition set. The combo
 * holds a new-entry item followed by the existing codes. Choosing a code locks the code edit and
 * fills in that row's name, while choosing the new entry clears both edits. OK rejects blank
 * edits, stores [code, name, "Y"/"N"] in result_ and closes the dialog. AskUserDefinition returns
 * that result only after OK.
 */
#include "schemes/UserDefOptF.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/VclTypes.h"

namespace vyk {
namespace {

constexpr TColor kEntryColor = 0xAFFFFF;
const QString kSuperUser = QStringLiteral("000000");
const QString kNewEntry = QStringLiteral("[新增]");

// Creates a control with the given owner and parent and gives it the object name.
template <class T>
T* make(TComponent* owner, QWidget* parent, const char* name)
{
    auto* c = new T(owner, parent);
    c->setObjectName(QString::fromUtf8(name));
    return c;
}

void label(TComponent* owner, QWidget* parent, const char* caption, int left, int top)
{
    auto* l = new TLabel(owner, parent);
    l->SetCaption(QString::fromUtf8(caption));
    l->move(left, top);
}

}  // namespace

TfrmUserDefOpt::TfrmUserDefOpt(const Variant& definitions, const QString& permission, QWidget* parent)
    : TVyForm(nullptr, parent), definitions_(definitions), permission_(permission)
{
    setObjectName(QStringLiteral("frmUserDefOpt"));
    SetCaption(QStringLiteral("使用者自訂條件"));
    resize(330, 170);
    createControls();
    // The handlers are bound after createControls because they use the controls it creates.
    UserCbo01->OnChange = [this](QObject*) { UserCbo01Change(); };
    UserbtnOk->OnClick = [this](QObject*) { UserbtnOkClick(); };
    UserbtnCancel->OnClick = [this](QObject*) { UserbtnCancelClick(); };
}

void TfrmUserDefOpt::createControls()
{
    GroupBox1 = make<TGroupBox>(this, this, "GroupBox1");
    GroupBox1->SetCaption(QStringLiteral("請輸入"));
    GroupBox1->SetBounds(8, 8, 314, 120);
    UserCbo01 = make<TComboBox>(this, GroupBox1, "UserCbo01");
    UserCbo01->SetStyle(TComboBox::csDropDownList);
    UserCbo01->SetBounds(90, 18, 200, 21);
    label(this, GroupBox1, "自訂代號", 12, 50);
    Usered01 = make<TEdit>(this, GroupBox1, "Usered01");
    Usered01->SetBounds(90, 46, 200, 21);
    Usered01->SetMaxLength(20);
    label(this, GroupBox1, "自訂名稱", 12, 76);
    Usered02 = make<TEdit>(this, GroupBox1, "Usered02");
    Usered02->SetBounds(90, 72, 200, 21);
    Usered02->SetMaxLength(30);
    UserChk01 = make<TCheckBox>(this, GroupBox1, "UserChk01");
    UserChk01->SetCaption(QStringLiteral("共用"));
    UserChk01->move(90, 98);
    UserbtnOk = make<TButton>(this, this, "UserbtnOk");
    UserbtnOk->SetCaption(QStringLiteral("確定"));
    UserbtnOk->SetBounds(160, 136, 75, 25);
    UserbtnCancel = make<TButton>(this, this, "UserbtnCancel");
    UserbtnCancel->SetCaption(QStringLiteral("取消"));
    UserbtnCancel->SetBounds(246, 136, 75, 25);
}

void TfrmUserDefOpt::FormCreate(QObject* Sender)
{
    TVyForm::FormCreate(Sender);
    Usered01->SetColor(kEntryColor);
    Usered02->SetColor(kEntryColor);
}

void TfrmUserDefOpt::FormShow(QObject* Sender)
{
    TVyForm::FormShow(Sender);
    // The combo is refilled on each show with the new-entry item first, so item i > 0 maps to
    // definitions row i-1.
    UserCbo01->SetItems({kNewEntry});
    ConvertForm();
    // The share box is enabled only for the super-user permission.
    UserChk01->SetEnabled(permission_ == kSuperUser);
    UserCbo01->SetItemIndex(0);
    // With no definitions, focus goes straight to the code edit.
    if (definitions_.isArray() && definitions_.array().highBound() >= definitions_.array().lowBound()) {
        for (int i = definitions_.array().lowBound(); i <= definitions_.array().highBound(); ++i) {
            const Variant& row = definitions_[i];
            // A row's first element is its code. A non-array row is used whole.
            UserCbo01->addItem(QString::fromStdString(VarToStr(row.isArray() ? row[row.array().lowBound()] : row)));
        }
    } else {
        Usered01->SetFocus();
    }
}

void TfrmUserDefOpt::UserCbo01Change()
{
    const int index = UserCbo01->ItemIndex();
    // Index 0 (the new entry) or no selection re-enables the code edit and clears both edits.
    if (index <= 0) {
        Usered01->SetEnabled(true);
        Usered01->SetText({});
        Usered02->SetText({});
        Usered01->SetFocus();
        return;
    }
    // Maps the item to definitions row index-1 from its low bound. A row with fewer than two
    // elements leaves the name empty.
    const Variant& row = definitions_[definitions_.array().lowBound() + index - 1];
    Usered01->SetEnabled(false);
    Usered01->SetText(UserCbo01->Text());
    Usered02->SetText(row.isArray() && row.array().highBound() > row.array().lowBound()
                          ? QString::fromStdString(VarToStr(row[row.array().lowBound() + 1]))
                          : QString());
    Usered02->SetFocus();
}

void TfrmUserDefOpt::showError(const char* text, TEdit* edit)
{
    AskUser(QString::fromUtf8(text), TMsgDlgType::mtError, mbOK);
    edit->SetFocus();
}

void TfrmUserDefOpt::UserbtnOkClick()
{
    if (Usered01->Text().trimmed().isEmpty())
        return showError("[自訂代號] 欄位不可空白 !", Usered01);
    if (Usered02->Text().trimmed().isEmpty())
        return showError("[自訂名稱] 欄位不可空白 !", Usered02);
    // The texts are stored untrimmed; only blank values are rejected above.
    result_ = VarArrayOf({Usered01->Text().toStdString(), Usered02->Text().toStdString(),
                          UserChk01->Checked() ? "Y" : "N"});
    SetModalResult(mrOk);
}

void TfrmUserDefOpt::UserbtnCancelClick() { SetModalResult(mrCancel); }

Variant AskUserDefinition(const Variant& definitions, const QString& permission, QWidget* parent)
{
    TfrmUserDefOpt dialog(definitions, permission, parent);
    // The result is read before the dialog is destroyed at the end of this scope.
    return dialog.ShowModal() == mrOk ? dialog.Result() : Variant();
}

}  // namespace vyk
