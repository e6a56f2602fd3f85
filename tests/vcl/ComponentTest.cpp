/*
 * Checks the ownership model. A form lists the components it owns in creation order and finds them
 * by name without regard to case. Deleting one removes it from that list. The form also deletes
 * owned components when it is destroyed, even those parented elsewhere, and ClassName reports VCL
 * class names.
 */
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <QPointer>

TEST(Component, OwnerKeepsOrderedListAndFindsByNameIgnoringCase)
{
    TForm form;
    auto* edit = new TEdit(&form, &form);
    edit->setObjectName("edtTJ002");
    auto* label = new TLabel(&form, &form);
    label->setObjectName("lblSignIn1");
    auto* button = new TButton(&form, &form);
    button->setObjectName("btnPrint");

    ASSERT_EQ(form.ComponentCount(), 3);
    EXPECT_EQ(form.Components(0), edit);
    EXPECT_EQ(form.Components(1), label);
    EXPECT_EQ(form.Components(2), button);
    // An index past the end gives null; an empty or unknown name also finds nothing.
    EXPECT_EQ(form.Components(3), nullptr);
    EXPECT_EQ(form.FindComponent("EDTtj002"), edit);
    EXPECT_EQ(form.FindComponent("nothing"), nullptr);
    EXPECT_EQ(form.FindComponent(""), nullptr);

    delete label;
    ASSERT_EQ(form.ComponentCount(), 2);
    EXPECT_EQ(form.Components(1), button);
}

TEST(Component, OwnerFreesOwnedComponentsThatAreNotItsChildren)
{
    QPointer<TEdit> edit;
    QWidget elsewhere;
    {
        TForm form;
        // Owned by the form but parented to a widget outside it; the QPointer turns null once the
        // form deletes it.
        edit = new TEdit(&form, &elsewhere);
        ASSERT_EQ(edit->Owner(), &form);
    }
    EXPECT_TRUE(edit.isNull());
}

TEST(Component, ClassNameIsTheFormsSpelling)
{
    TForm form;
    EXPECT_EQ(form.ClassName(), "TForm");
    EXPECT_EQ((new TEdit(&form, &form))->ClassName(), "TEdit");
    EXPECT_EQ((new TComboBox(&form, &form))->ClassName(), "TComboBox");
}
