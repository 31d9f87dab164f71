// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zumbalo Developers

// The window tests' precompiled header (testing.h) is compiled with this
// otherwise empty source; each window test reuses it.
