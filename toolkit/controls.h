// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

#pragma once

// The controls the window definitions are made of. Where a plain Qt widget
// already behaves as the game needs, it is used as it is (QLineEdit, QMenuBar,
// QAction); the push button also under the toolkit's name.
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "toolkit/bitbtn.h"
#include "toolkit/form.h"
#include "toolkit/groupbox.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/timer.h"
#include "toolkit/updown.h"

using TButton = QPushButton;
