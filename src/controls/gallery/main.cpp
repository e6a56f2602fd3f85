// vygallery: the range condition panel in each of its styles, with a few of the client's other
// controls. "--grab FILE" writes a picture of the window to FILE and exits.

#include "controls/BitCheckBox.h"
#include "controls/RukListView.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

namespace {

TSelectPanel* addPanel(TForm& form, const QString& name, const QString& caption, int top)
{
    auto* panel = new TSelectPanel(&form, &form);
    panel->setObjectName(name);
    panel->SetCaption(caption);
    panel->move(12, top);
    return panel;
}

void fillForm(TForm& form)
{
    form.SetCaption(QStringLiteral("区间条件面板"));
    form.resize(400, 524);

    auto* number = addPanel(form, QStringLiteral("splTJ002"), QStringLiteral("退货单号 (sp_Range)"), 10);
    number->edBegin()->SetText(QStringLiteral("TJ2024050001"));
    number->edFinal()->SetText(QStringLiteral("TJ2024059999"));
    number->resize(376, 52);

    auto* dates = addPanel(form, QStringLiteral("splTJ003"), QStringLiteral("退货日期 (UseVertical)"), 72);
    dates->SetUseVertical(true);
    dates->resize(376, 84);
    dates->SetValueType(TSelectPanel::vt_Date);
    dates->SetDateType(TSelectPanel::dt_YYYYMMDD);
    dates->SetEditMask(QStringLiteral("9999/99/99;1; "));
    dates->edBegin()->SetText(QStringLiteral("2024/05/01"));
    dates->edFinal()->SetText(QStringLiteral("2024/05/31"));

    auto* suppliers = addPanel(form, QStringLiteral("splTJ004"), QStringLiteral("供应商 (sp_Discrete)"), 166);
    suppliers->SetStyle(TSelectPanel::sp_Discrete);
    suppliers->resize(376, 120);
    suppliers->SetCheckDuplicate(TSelectPanel::cd_CaseInsensitive);
    suppliers->ListBox()->AddItem({QStringLiteral("P001"), QStringLiteral("东方五金"), QStringLiteral("上海")});
    suppliers->ListBox()->AddItem({QStringLiteral("P003"), QStringLiteral("华南塑胶"), QStringLiteral("东莞")});
    suppliers->ListBox()->AddItem({QStringLiteral("P002"), QStringLiteral("北方电子"), QStringLiteral("天津")});

    auto* choiceRange = addPanel(form, QStringLiteral("splTJ005"), QStringLiteral("品号 (sp_UserChoice, 区间)"), 296);
    choiceRange->SetStyle(TSelectPanel::sp_UserChoice);
    choiceRange->resize(376, 96);
    choiceRange->edBegin()->SetText(QStringLiteral("A-100"));

    auto* choiceList = addPanel(form, QStringLiteral("splTJ006"), QStringLiteral("品号 (sp_UserChoice, 多选)"), 400);
    choiceList->SetStyle(TSelectPanel::sp_UserChoice);
    choiceList->resize(376, 112);
    choiceList->SetUserChoice(false);
    choiceList->ListBox()->AddItem({QStringLiteral("A-100")});
    choiceList->ListBox()->AddItem({QStringLiteral("B-220")});
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption grab(QStringLiteral("grab"),
                                  QStringLiteral("Write a picture of the window and exit."),
                                  QStringLiteral("file"));
    parser.addOption(grab);
    parser.process(app);

    TForm form;
    fillForm(form);
    form.Show();
    if (!parser.isSet(grab))
        return app.exec();

    const QString file = parser.value(grab);
    int status = 0;
    QTimer::singleShot(300, &form, [&] {
        if (!form.grab().save(file)) {
            std::fprintf(stderr, "vygallery: cannot write %s\n", qPrintable(file));
            status = 1;
        }
        app.quit();
    });
    app.exec();
    return status;
}
