// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#include "toolkit/handlers.h"

#include "toolkit/application.h"
#include "toolkit/form.h"

#include <QList>
#include <QMetaMethod>
#include <QObject>

#include <exception>

namespace toolkit {
namespace {

// The receiver of the window's guarded bindings: binding number k calls the
// window's handler handlers[k]. It answers a call of a method beyond its own
// meta-object, as a signal calls the method index it was connected to, so
// that one object serves signals of any arguments (the arguments are passed
// on to the handler as the signal gave them).
class HandlerGuard : public QObject {
public:
    explicit HandlerGuard(TForm *form)
        : QObject(form)
        , m_form(form)
    {
    }

    void bind(QObject *sender, const QMetaMethod &signal, const QMetaMethod &handler)
    {
        const int id = int(m_handlers.size());
        m_handlers.append(handler.methodIndex());
        QMetaObject::connect(sender, signal.methodIndex(), this, QObject::staticMetaObject.methodCount() + id,
                             Qt::DirectConnection);
    }

    int qt_metacall(QMetaObject::Call call, int id, void **arguments) override
    {
        id = QObject::qt_metacall(call, id, arguments);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        if (id < m_handlers.size()) {
            try {
                m_form->qt_metacall(QMetaObject::InvokeMetaMethod, m_handlers[id], arguments);
            } catch (const std::exception &error) {
                TApplication::showError(error);
            } catch (...) {
                TApplication::showError();
            }
        }
        return id - int(m_handlers.size());
    }

private:
    TForm *m_form;
    QList<int> m_handlers;  // method indexes in the window's meta-object
};

// The object whose events the handler handles: the control whose name is the
// longest that begins the handler's name, or the window itself for a name
// beginning with "Form" that no control's name begins.
QObject *senderOf(TForm *form, const QByteArray &handler, const QList<QObject *> &controls)
{
    QObject *found = nullptr;
    qsizetype longest = 0;
    for (QObject *control : controls) {
        const QByteArray name = control->objectName().toLatin1();
        if (name.size() > longest && name.size() < handler.size() && handler.startsWith(name)) {
            found = control;
            longest = name.size();
        }
    }
    if (!found && handler.startsWith("Form"))
        found = form;
    return found;
}

} // namespace

void guardHandlers(TForm *form)
{
    const QMetaObject *own = form->metaObject();
    // Only the windows' classes have handlers; the toolkit's own form has none.
    if (own == &TForm::staticMetaObject)
        return;
    const QList<QObject *> controls = form->findChildren<QObject *>();
    HandlerGuard *guard = nullptr;
    for (int i = own->methodOffset(); i < own->methodCount(); ++i) {
        const QMetaMethod handler = own->method(i);
        if (handler.methodType() != QMetaMethod::Slot || handler.access() != QMetaMethod::Public)
            continue;
        QObject *sender = senderOf(form, handler.name(), controls);
        bool bound = false;
        if (sender) {
            const QMetaObject *kind = sender->metaObject();
            for (int s = 0; s < kind->methodCount(); ++s) {
                const QMetaMethod signal = kind->method(s);
                if (signal.methodType() != QMetaMethod::Signal
                    || !QObject::disconnect(sender, signal, form, handler))
                    continue;
                if (!guard)
                    guard = new HandlerGuard(form);
                guard->bind(sender, signal, handler);
                bound = true;
            }
        }
        if (!bound)
            qWarning("%s: the handler %s is bound to no event of %s", qPrintable(form->objectName()),
                     handler.methodSignature().constData(),
                     sender ? qPrintable(sender->objectName()) : "a control named after it");
    }
}

} // namespace toolkit
