/*
 * Fills a form through FillGallery and checks that it shows at least one widget of each listed
 * control class. It then checks that the select panels on it, taken together, cover the range,
 * discrete and user-choice styles.
 */
#include "controls/AlignGrid.h"
#include "controls/BitCheckBox.h"
#include "controls/DBControls.h"
#include "controls/ExtPageControl.h"
#include "controls/F2Button.h"
#include "controls/RukInputs.h"
#include "controls/RukSpeedButton.h"
#include "controls/SelectPnl.h"
#include "controls/gallery/Gallery.h"
#include "platform/vcl/Form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeindex>

TEST(Gallery, ShowsEveryControlOfTheClientsLook)
{
    TForm form;
    FillGallery(form);
    const QList<QWidget*> widgets = form.findChildren<QWidget*>();
    // Matches the exact dynamic type, so a subclass of a listed control does not count. The widget
    // must also be visible relative to the form, not merely created.
    const auto shows = [&](const std::type_index& type) {
        return std::any_of(widgets.begin(), widgets.end(), [&](QWidget* w) {
            return std::type_index(typeid(*w)) == type && w->isVisibleTo(&form);
        });
    };
    const std::pair<const char*, std::type_index> controls[] = {
        {"TSelectPanel", typeid(TSelectPanel)},       {"TRukCheckBox", typeid(TRukCheckBox)},
        {"TBitCheckBox", typeid(TBitCheckBox)},       {"TRukSpeedButton", typeid(TRukSpeedButton)},
        {"TAlignGrid", typeid(TAlignGrid)},           {"TDBEdit", typeid(TDBEdit)},
        {"TDBButtonEdit", typeid(TDBButtonEdit)},     {"TDBLabel", typeid(TDBLabel)},
        {"TRukSpinEdit", typeid(TRukSpinEdit)},       {"TRukRadioButton", typeid(TRukRadioButton)},
        {"TExtPageControl", typeid(TExtPageControl)}, {"TF2Button", typeid(TF2Button)},
    };
    for (const auto& [name, type] : controls) {
        // Tags any failure with the control's name so the missing class can be read from the
        // output.
        SCOPED_TRACE(name);
        EXPECT_TRUE(shows(type));
    }

    QList<TSelectPanel::TSelectStyle> styles;
    for (const TSelectPanel* panel : form.findChildren<TSelectPanel*>())
        styles << panel->Style();
    for (TSelectPanel::TSelectStyle style : {TSelectPanel::sp_Range, TSelectPanel::sp_Discrete, TSelectPanel::sp_UserChoice})
        EXPECT_TRUE(styles.contains(style)) << style;
}
