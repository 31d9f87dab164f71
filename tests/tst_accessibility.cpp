// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// What a screen reader gets from the windows: every control the player can
// focus or press has a name, the board's target is told apart by its name,
// and the picture and the spinners can be worked through their actions.

#include "testing.h"

#include "game/Unit2.h"
#include "shell/Unit1.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

using namespace Qt::StringLiterals;

namespace {

// A control the player can press, step or toggle, as its interface tells.
bool actsOnInput(QAccessibleInterface *iface)
{
    switch (iface->role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
        return true;
    default:
        break;
    }
    if (QAccessibleActionInterface *actions = iface->actionInterface()) {
        const QStringList names = actions->actionNames();
        for (const QString &name : {QAccessibleActionInterface::pressAction(),
                                    QAccessibleActionInterface::increaseAction(),
                                    QAccessibleActionInterface::decreaseAction(),
                                    QAccessibleActionInterface::toggleAction(),
                                    QAccessibleActionInterface::showMenuAction()}) {
            if (names.contains(name))
                return true;
        }
    }
    return false;
}

QString describe(QAccessibleInterface *iface)
{
    const QObject *object = iface->object();
    QString path;
    for (const QObject *o = object; o; o = o->parent()) {
        if (!o->objectName().isEmpty())
            path.prepend(o->objectName() + (path.isEmpty() ? QString() : u"."_s));
    }
    return QStringLiteral("%1 (role %2)").arg(path.isEmpty() ? u"?"_s : path).arg(int(iface->role()));
}

// A control that stays off screen while its window shows, such as the menu
// bar's overflow button, is never read.
bool shownWithItsWindow(QObject *object)
{
    if (auto *widget = qobject_cast<QWidget *>(object))
        return widget->isVisibleTo(widget->window());
    if (auto *action = qobject_cast<QAction *>(object))
        return action->isVisible();
    return true;
}

// Walks the accessible tree below `iface`, as a screen reader does, and
// lists every control that takes focus or input but has no name to read.
void collectUnnamed(QAccessibleInterface *iface, QStringList &unnamed, QSet<QObject *> &seen)
{
    QObject *object = iface->object();
    if (object)
        seen.insert(object);
    if (!shownWithItsWindow(object))
        return;
    const bool needsName = iface->state().focusable || actsOnInput(iface);
    if (needsName && iface->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << describe(iface);
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface *child = iface->child(i))
            collectUnnamed(child, unnamed, seen);
    }
}

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

class TestAccessibility : public WindowSetTest {
    Q_OBJECT

private slots:
    void everyControlHasAName();
    void namesOfUnlabelledControls_data();
    void namesOfUnlabelledControls();
    void targetIsReadAsClick();
    void stopPictureIsAButton();
    void spinnerStepsByItsActions();
};

void TestAccessibility::everyControlHasAName()
{
    for (TForm *form : Application->forms()) {
        QStringList unnamed;
        QSet<QObject *> seen;
        QAccessibleInterface *window = accessible(form);
        QVERIFY(window);
        collectUnnamed(window, unnamed, seen);
        // A widget the tree does not reach is checked on its own.
        for (QWidget *widget : form->findChildren<QWidget *>()) {
            if (seen.contains(widget))
                continue;
            if (QAccessibleInterface *iface = accessible(widget))
                collectUnnamed(iface, unnamed, seen);
        }
        QVERIFY2(unnamed.isEmpty(),
                 qPrintable(form->objectName() + u": no accessible name for "_s + unnamed.join(u", ")));
    }
}

void TestAccessibility::namesOfUnlabelledControls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");

    QTest::newRow("minutes edit") << u"Form1"_s << u"Edit1"_s << u"Минуты"_s
                                  << int(QAccessible::EditableText);
    QTest::newRow("seconds edit") << u"Form1"_s << u"Edit2"_s << u"Секунды"_s
                                  << int(QAccessible::EditableText);
    QTest::newRow("minutes spinner") << u"Form1"_s << u"up1"_s << u"Минуты"_s
                                     << int(QAccessible::SpinBox);
    QTest::newRow("seconds spinner") << u"Form1"_s << u"Up2"_s << u"Секунды"_s
                                     << int(QAccessible::SpinBox);
    QTest::newRow("stop picture") << u"Form2"_s << u"Image1"_s << u"Стоп"_s
                                  << int(QAccessible::PushButton);
    QTest::newRow("start button") << u"Form1"_s << u"BitBtn1"_s << u"Начать"_s
                                  << int(QAccessible::PushButton);
}

void TestAccessibility::namesOfUnlabelledControls()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    TForm *form = formNamed(window);
    QVERIFY(form);
    QWidget *widget = form->findChild<QWidget *>(control);
    QVERIFY2(widget, qPrintable(control));
    QAccessibleInterface *iface = accessible(widget);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(int(iface->role()), role);
}

void TestAccessibility::targetIsReadAsClick()
{
    // Outside a game the buttons are read by number, in their tab order.
    for (int n : {1, 17, TForm2::ButtonCount}) {
        auto *button = Form2->findChild<QPushButton *>(u"Button%1"_s.arg(n));
        QVERIFY(button);
        QCOMPARE(accessible(button)->text(QAccessible::Name), u"Кнопка %1"_s.arg(n));
    }

    // In a game the target is read by its caption, and a press through the
    // screen reader is a hit like a click; the button hit is read by its
    // number again, the new target as "Click!".
    QList<int> draws{17, 5};
    Form2->DrawTarget = [&draws] { return draws.takeFirst(); };
    Form2->Hits = 0;
    Form2->Clicks = 0;
    Form2->PlaceTarget();
    QAccessibleInterface *hit = accessible(Form2->Button17);
    QCOMPARE(hit->text(QAccessible::Name), u"Click!"_s);
    hit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(Form2->Clicks, 1);
    QCOMPARE(Form2->Hits, 1);
    QCOMPARE(hit->text(QAccessible::Name), u"Кнопка 17"_s);
    QCOMPARE(accessible(Form2->Button5)->text(QAccessible::Name), u"Click!"_s);
}

void TestAccessibility::stopPictureIsAButton()
{
    // Pressing the board's picture through the screen reader aborts the game
    // as a click on it does.
    Form2->show();
    QAccessibleInterface *iface = accessible(Form2->Image1);
    QVERIFY(iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(Form2->isHidden());
    QCOMPARE(Form1->Label5->text(), u"Игра была прервана пользователем!!!!"_s);

    // A picture without a click handler is only a picture.
    TImage plain;
    plain.setAccessibleName(u"Картинка"_s);
    QAccessibleInterface *plainIface = accessible(&plain);
    QCOMPARE(plainIface->role(), QAccessible::Graphic);
    QVERIFY(!plainIface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

void TestAccessibility::spinnerStepsByItsActions()
{
    QAccessibleInterface *seconds = accessible(Form1->Up2);
    QAccessibleInterface *minutes = accessible(Form1->up1);
    Form1->Up2->setPosition(59);
    Form1->up1->setPosition(0);
    QCOMPARE(seconds->text(QAccessible::Value), u"59"_s);

    // Stepping through the screen reader goes through the changing handler
    // and wraps like the arrows; the minutes stop at 0.
    seconds->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(Form1->Edit2->text(), u"1"_s);
    QCOMPARE(seconds->text(QAccessible::Value), u"1"_s);
    minutes->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    QCOMPARE(Form1->Edit1->text(), u"0"_s);
    minutes->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(Form1->Edit1->text(), u"1"_s);

    // Its arrows are named buttons of their own.
    QStringList arrows;
    for (int i = 0; i < seconds->childCount(); ++i)
        arrows << seconds->child(i)->text(QAccessible::Name);
    QCOMPARE(arrows, (QStringList{u"Больше"_s, u"Меньше"_s}));
}

ZUMBALO_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
