// Controls driven by name as a script drives them, on a form of the component model: a click
// moves the focus as the mouse does, so the control left runs its OnExit before the button's
// OnClick, and properties are set by their published names.

#include "FormControls.h"

#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(VyhostFormControls, ClickMovesTheFocusLikeTheMouseBeforeOnClick)
{
    TForm form;
    form.setObjectName("frmTest");
    auto* edit = new TEdit(&form, &form);
    edit->setObjectName("edtTJ002");
    auto* button = new TButton(&form, &form);
    button->setObjectName("btnOk");
    button->SetTop(40);
    std::vector<std::string> events;
    edit->OnExit = [&](QObject*) { events.push_back("edtTJ002 exit " + edit->Text().toStdString()); };
    button->OnClick = [&](QObject*) { events.push_back("btnOk click"); };
    form.Show();
    edit->SetFocus();

    vyhost::SetControlProperty(vyhost::FindFormControl(form, "EDTTJ002"), "Text", "5901");
    vyhost::ClickControl(vyhost::FindFormControl(form, "btnok"));
    EXPECT_EQ(events, (std::vector<std::string>{"edtTJ002 exit 5901", "btnOk click"}));
    EXPECT_EQ(&vyhost::FindFormControl(form, "FRMTEST"), &form);
    EXPECT_THROW(vyhost::FindFormControl(form, "btnCancel"), vyhost::FormControlError);
}

}  // namespace
