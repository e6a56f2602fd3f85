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

TEST(VyhostFormControls, DottedNamesReachPartsThatShareTheirNames)
{
    TForm form;
    form.setObjectName("frmTest");
    for (const char* panel : {"splTJ001", "splTJ002"}) {
        auto* container = new QWidget(&form);
        container->setObjectName(panel);
        (new TEdit(&form, container))->setObjectName("edBegin");
    }
    const struct {
        const char* name;
        const char* parent;  // null: the name is not found
    } cases[] = {
        {"edBegin", "splTJ001"},
        {"splTJ002.edBegin", "splTJ002"},
        {"SPLTJ002.EDBEGIN", "splTJ002"},
        {"frmTest.splTJ002.edBegin", "splTJ002"},
        {"splTJ003.edBegin", nullptr},
        {"splTJ002.edFinal", nullptr},
        {"splTJ002.", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.parent) {
            EXPECT_THROW(vyhost::FindFormControl(form, c.name), vyhost::FormControlError);
            continue;
        }
        QObject& edit = vyhost::FindFormControl(form, c.name);
        EXPECT_EQ(edit.objectName(), "edBegin");
        EXPECT_EQ(edit.parent()->objectName(), c.parent);
    }
}

}  // namespace
