// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

class TForm;

namespace toolkit {

// Binds each handler of the window anew, so that an error escaping it is
// caught where the handler returns, before it can unwind through Qt's code:
// the error is shown in a message box and the event loop goes on, with the
// program's state as the handler left it.
//
// A window's handlers are its own public slots (those of its most derived
// class), each named after the control whose event it handles (Button17Click,
// Timer1Timer, Up2Changing) or, for the window's own events, after the
// window (FormActivate, FormClose); the window definition has bound each to
// that control's signal by name. Each such binding is replaced by one that
// calls the handler inside the guard. A handler found bound to no signal of
// its control is told by a warning.
void guardHandlers(TForm *form);

} // namespace toolkit
