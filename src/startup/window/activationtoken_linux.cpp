// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/window/activationtoken.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

using namespace Qt::StringLiterals;

namespace {

// An X11 startup id ends in _TIME and the time of the click that launched
// the start; the window manager weighs an activation by that time, and a
// window that claims the time of the user's last click may take the focus.
void useStartupId(const QByteArray &token)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    const QRegularExpressionMatch time =
        QRegularExpression(u"_TIME(\\d+)$"_s).match(QString::fromLatin1(token));
    QScreen *screen = QGuiApplication::primaryScreen();
    if (native && screen && time.hasMatch()) {
        using SetTime = void (*)(QScreen *, quint32);
        const quint32 when = time.captured(1).toUInt();
        for (const QByteArray &function :
             {QByteArray("setapptime"), QByteArray("setappusertime")}) {
            if (auto set = reinterpret_cast<SetTime>(reinterpret_cast<void (*)()>(
                    native->nativeResourceFunctionForScreen(function))))
                set(screen, when);
        }
    }
    using SetStartupId = void (*)(const char *);
    // Qt hands its functions out under one generic type.
    if (auto set = reinterpret_cast<SetStartupId>(reinterpret_cast<void (*)()>(
            native ? native->nativeResourceFunctionForIntegration("setstartupid") : nullptr)))
        set(token.constData());
}

} // namespace

namespace ActivationToken {

void use(const QByteArray &token)
{
    if (token.isEmpty())
        return;
    // Qt's Wayland window activates with the token it finds here.
    if (QGuiApplication::platformName() == u"wayland"_s)
        qputenv("XDG_ACTIVATION_TOKEN", token);
    else if (QGuiApplication::platformName() == u"xcb"_s)
        useStartupId(token);
}

} // namespace ActivationToken
