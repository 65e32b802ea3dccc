#include "app/module1.h"

#include "app/form1.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Starting is better than refusing on a guess; the user who wonders why two
// windows came learns it here, in one line.
void reportUncheckable(const QString &reason)
{
    const QString line =
        u"Taufwerk: Ob Taufwerk schon läuft, lässt sich nicht prüfen: "_s + reason + u'\n';
    std::fputs(line.toLocal8Bit().constData(), stderr);
}

} // namespace

bool Module1::Main()
{
    m_lock = std::make_unique<InstanceLock>();
    if (m_lock->state() == InstanceLock::HeldElsewhere)
        return false;
    if (m_lock->state() == InstanceLock::Unavailable)
        reportUncheckable(m_lock->reason());
    auto *form = new Form1;
    form->show();
    return true;
}
