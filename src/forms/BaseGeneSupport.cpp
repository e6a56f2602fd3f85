/*
 * Thin helpers shared by the generic option form: automation calls that fail loudly on an empty
 * Variant, bounds-checked reads of one-dimensional host arrays, the two value shapes a range panel
 * can produce, and parent and tab-order walks over controls. None of the functions keeps any state
 * between calls, except the constant tables and epoch built once on first use.
 */
#include "forms/BaseGeneSupport.h"

#include "controls/RukListView.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "platform/rpc/TField.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/PropInfo.h"
#include "platform/vcl/StdCtrls.h"
#include "services/CodeConverter.h"

#include <QComboBox>
#include <QDateTime>

using vyk::Variant;
using vyk::VarArrayCreate;
using vyk::VarArrayOf;

namespace basegene {

namespace {

vyk::DispatchPtr dispatchOf(const Variant& object, const char* member)
{
    // Both an empty or non-dispatch Variant and a dispatch Variant holding a null pointer end
    // here, and the message names the member that was about to be called.
    if (object.kind() != vyk::VarKind::Dispatch || !object.toDispatch())
        throw vyk::DispatchError(std::string("No automation object for ") + member);
    return object.toDispatch();
}

}  // namespace

Variant Call(const Variant& object, const char* member, std::vector<Variant> args, vyk::InvokeKind kind)
{
    return dispatchOf(object, member)->invoke(member, kind, args);
}

Variant CallRef(const Variant& object, const char* member, std::vector<Variant>& args)
{
    return dispatchOf(object, member)->invoke(member, vyk::InvokeKind::Method, args);
}

bool Assigned(const Variant& object)
{
    return object.kind() == vyk::VarKind::Dispatch && object.toDispatch() != nullptr;
}

QString Text(const Variant& v)
{
    return QString::fromStdString(vyk::VarToStr(v));
}

bool HasElement(const Variant& array, int index)
{
    // Bounds are inclusive and taken from the array itself, so a host array indexed 1..3 accepts
    // 1, 2 and 3 but not 0; multi-dimensional arrays never match.
    return array.isArray() && array.array().dimCount() == 1 && index >= array.array().lowBound()
           && index <= array.array().highBound();
}

Variant ElementOr(const Variant& array, int index)
{
    return HasElement(array, index) ? array[index] : Variant();
}

Variant RangeValue(const QString& begin, const QString& end)
{
    return vyk::VarArrayOf({"\x04", begin.toStdString(), end.toStdString()});
}

bool PanelInRangeMode(const TSelectPanel* panel)
{
    // A user-choice panel behaves as a range only while its user choice is set; otherwise it falls
    // through to list mode like a list-style panel.
    return panel->Style() == TSelectPanel::sp_Range
           || (panel->Style() == TSelectPanel::sp_UserChoice && panel->UserChoice());
}

Variant PanelValue(const TSelectPanel* panel)
{
    if (PanelInRangeMode(panel))
        return RangeValue(panel->edBegin()->Text(), panel->edFinal()->Text());
    const TRukListView* list = panel->ListBox();
    // The marker element comes first, so a panel with no list rows still yields a one-element
    // array.
    std::vector<Variant> items{"\x05"};
    for (int i = 0; i < list->ItemCount(); ++i) {
        // Each row becomes its own array of the caption followed by every sub-item text, in column
        // order.
        std::vector<Variant> columns{list->Caption(i).toStdString()};
        for (const QString& sub : list->SubItems(i))
            columns.emplace_back(sub.toStdString());
        items.emplace_back(vyk::VarArrayOf(std::move(columns)));
    }
    return vyk::VarArrayOf(std::move(items));
}

vyk::DateTime NowAsDateTime()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    const QDateTime now = QDateTime::currentDateTime();
    // The date and time are rebuilt into a fresh QDateTime before measuring. A whole day is
    // 86,400,000 ms, so noon on the day after the epoch gives 1.5 days.
    const qint64 msecs = epoch.msecsTo(QDateTime(now.date(), now.time()));
    return {double(msecs) / 86400000.0};
}

QString ValueOf(const QStringList& lines, const QString& name)
{
    // The '=' is part of the prefix, so name "A" does not match a line "AB=1". The first matching
    // line wins, and "a=" also matches "A=x".
    const QString prefix = name + QLatin1Char('=');
    for (const QString& line : lines)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    return {};
}

QString DefaultSysInfoLabel(const QString& name, bool englishInterface)
{
#ifdef TARN52_EDITION_LEAN
    Q_UNUSED(name);
    Q_UNUSED(englishInterface);
    return {};
#else
    static const char* const chinese[] = {"商品分类方式一", "商品分类方式二", "商品分类方式三",
                                          "商品分类方式四"};
    static const char* const english[] = {"Inv.Cate.1", "Inv.Cate.2", "Inv.Cate.3", "Inv.Cate.4"};
    // The loop builds "SYS007" to "SYS010": 7+i is padded to two digits after "SYS0". So "sys009"
    // upper-cases to "SYS009" and takes the third label of the chosen table.
    const QString key = name.toUpper();
    for (int i = 0; i < 4; ++i)
        if (key == QStringLiteral("SYS0%1").arg(7 + i, 2, 10, QLatin1Char('0')))
            return QString::fromUtf8(englishInterface ? english[i] : chinese[i]);
    return {};
#endif
}

void LocalizeField(vyk::TField& field, vyk::TCodeConverter& converter)
{
    // Every field gets its display label converted; only string and blob fields also get text
    // hooks.
    field.setDisplayLabel(converter.ConvertUIString(field.DisplayLabel()).toString());
    if (field.DataType() != "string" && field.DataType() != "blob")
        return;
    // Existing hooks are left in place. The added ones keep a reference to `converter`, so the
    // converter has to outlive the field's use of them.
    if (!field.OnGetText)
        field.OnGetText = [&converter](const vyk::TField& sender, std::string& text, bool) {
            text = converter.ConvertDataString(sender.AsString()).toString();
        };
    if (!field.OnSetText)
        field.OnSetText = [&converter](vyk::TField& sender, const std::string& text) {
            sender.setValue(converter.RecoverDataString(text));
        };
}

TSelectPanel* OwningPanel(QObject* control)
{
    // The walk starts at the control itself, so a panel passed in is returned as its own owner.
    for (QObject* o = control; o; o = o->parent())
        if (auto* panel = qobject_cast<TSelectPanel*>(o))
            return panel;
    return nullptr;
}

QObject* OwningPanelOrSelf(QObject* control)
{
    TSelectPanel* panel = OwningPanel(control);
    return panel ? panel : control;
}

QWidget* FirstTabStop(QWidget* page)
{
    if (!page)
        return nullptr;
    QList<TControl*> controls;
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* control = dynamic_cast<TControl*>(child))
            controls << control;
    // The search tries tab orders 0, 1, 2 in turn. A disabled control moves it to the next number,
    // and a missing number ends it with null. With orders 0 (disabled) and 2, the result is null
    // because no control has order 1.
    for (int order = 0;; ++order) {
        auto it = std::find_if(controls.begin(), controls.end(),
                               [order](TControl* c) { return c->TabOrder() == order; });
        if (it == controls.end())
            return nullptr;
        if ((*it)->Enabled())
            return (*it)->widget();
    }
}

void FocusInto(QWidget* control)
{
    if (auto* panel = qobject_cast<TSelectPanel*>(control)) {
        // The panel itself does not take focus. The inner control matches the mode PanelValue
        // reads: the begin edit for a range, the list otherwise.
        QWidget* inner = PanelInRangeMode(panel) ? static_cast<QWidget*>(panel->edBegin())
                                                 : static_cast<QWidget*>(panel->ListBox());
        inner->setFocus(Qt::OtherFocusReason);
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
}

bool IsPresetTarget(QObject* component)
{
    if (!component)
        return false;
    if (qobject_cast<TSelectPanel*>(component) || qobject_cast<QComboBox*>(component))
        return true;
    // Other components qualify when any one of these published properties exists.
    for (const char* name : {"ItemIndex", "Checked", "Text", "Lines"})
        if (FindPublishedProperty(component, QString::fromLatin1(name)).isValid())
            return true;
    return false;
}

}  // namespace basegene
