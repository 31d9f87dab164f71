// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/accessible.h"

#include "toolkit/image.h"
#include "toolkit/updown.h"

#include <QAccessibleWidget>
#include <QKeySequence>
#include <QPushButton>

namespace toolkit {

namespace {

// A caption as a screen reader should read it: mnemonic markers dropped,
// "&&" standing for one ampersand.
QString withoutMnemonics(const QString &caption)
{
    // The result is never longer than the caption, so the one reservation is enough.
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&Yes" gives "Yes" and "A&&B" gives "A&B". A marker consumes the character after it too,
        // which is why the index moves on by hand here and the loop then steps past the pair.
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                plain += u'&';
            ++i;
            // A lone "&" at the end has nothing after it: the bounds check stops the read past the
            // end, and the marker is dropped. The second "&" of a pair is skipped because one was
            // already added.
            if (i < caption.size() && caption[i] != u'&')
                plain += caption[i];
            continue;
        }
        plain += caption[i];
    }
    return plain;
}

// Presents a push button to assistive tools, reading caption and state from the live widget on
// each query, so nothing here can go stale.
class ButtonAccessible final : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QPushButton *button)
        : QAccessibleWidget(button, QAccessible::PushButton)
    {
        // Lets Qt report the objects connected to this signal as controlled by the button.
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            const QString caption = withoutMnemonics(button()->text());
            // A blank caption, empty or only spaces, falls back to the accessible name; otherwise
            // the caption wins, even if an accessible name is set.
            return caption.trimmed().isEmpty() ? button()->accessibleName() : caption;
        }
        case QAccessible::Accelerator:
            return QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        s.defaultButton = button()->isDefault();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << pressAction();
        // The base class adds its own actions, such as taking the focus.
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        // A client may still ask for an action it listed before the button was disabled.
        if (!widget()->isEnabled())
            return;
        // The animated click shows the button down and releases it from a timer, so clicked()
        // arrives after this call has returned.
        if (name == pressAction())
            button()->animateClick();
        else
            QAccessibleWidget::doAction(name);
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == pressAction()) {
            const QKeySequence key = QKeySequence::mnemonic(button()->text());
            // Without a mnemonic the key is empty, and the base class answers instead.
            if (!key.isEmpty())
                return {key.toString(QKeySequence::NativeText)};
        }
        return QAccessibleWidget::keyBindingsForAction(name);
    }

private:
    // The cast relies on factory() making this interface only for push buttons.
    QPushButton *button() const { return static_cast<QPushButton *>(widget()); }
};

// A picture that does something when clicked is read as a button.
class ImageAccessible final : public QAccessibleWidget {
public:
    explicit ImageAccessible(TImage *image)
        : QAccessibleWidget(image, QAccessible::Graphic)
    {
    }

    QAccessible::Role role() const override
    {
        // Asked afresh each time, so the role follows a picture that becomes clickable later; the
        // role given to the constructor doesn't decide it.
        return image()->isClickable() ? QAccessible::PushButton : QAccessible::Graphic;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (image()->isClickable() && widget()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction()) {
            // The signal is emitted directly, so directly connected slots run before this returns.
            // A press on a picture that is disabled or not clickable is dropped, not passed to the
            // base class.
            if (image()->isClickable() && widget()->isEnabled())
                emit image()->clicked();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    TImage *image() const { return static_cast<TImage *>(widget()); }
};

// A spinner is read as a spin box with its edit's number as value; the
// increase and decrease actions step it as its arrows do.
class UpDownAccessible final : public QAccessibleWidget {
public:
    explicit UpDownAccessible(TUpDown *updown)
        : QAccessibleWidget(updown, QAccessible::SpinBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // With an associated edit the value is its text as it stands; the spinner's own position
        // serves only when there is none.
        if (t == QAccessible::Value)
            return updown()->associate() ? updown()->associate()->text()
                                         : QString::number(updown()->Position());
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << increaseAction() << decreaseAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        // This turns away the base class's actions as well as the two steps.
        if (!widget()->isEnabled())
            return;
        if (name == increaseAction())
            updown()->step(+1);
        else if (name == decreaseAction())
            updown()->step(-1);
        else
            QAccessibleWidget::doAction(name);
    }

private:
    TUpDown *updown() const { return static_cast<TUpDown *>(widget()); }
};

// Qt tries an object's own class name first, then those of its base classes, so a subclass of
// QPushButton arrives here under that name too and the casts hold. Qt owns the interface returned.
QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == u"QPushButton")
        return new ButtonAccessible(static_cast<QPushButton *>(object));
    // Names are compared as text: renaming the class without changing this string would still
    // compile, but lose the interface.
    if (className == u"TImage")
        return new ImageAccessible(static_cast<TImage *>(object));
    if (className == u"TUpDown")
        return new UpDownAccessible(static_cast<TUpDown *>(object));
    // Null passes the object on to the other factories.
    return nullptr;
}

} // namespace

// Call this before assistive tools query the widgets: Qt caches an object's interface once made
// and keeps using it.
void installAccessibility()
{
    // Factories installed later are asked first, so these take precedence
    // over Qt's own interfaces for the same classes.
    QAccessible::installFactory(factory);
}

} // namespace toolkit
