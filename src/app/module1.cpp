#include "app/module1.h"

#include "app/filehandover.h"
#include "app/form1.h"
#include "handover/handoverserver.h"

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

// Later starts could not hand their files over; this one still works.
void listenForFiles(Form1 *form)
{
    const QString name = HandOverServer::name();
    const auto *handOver = new FileHandOver(form, name);
    if (handOver->isListening())
        return;
    const QString line = u"Taufwerk: Dateien späterer Starts können nicht angenommen werden: "_s +
                         name + u": "_s + handOver->errorString() + u'\n';
    std::fputs(line.toLocal8Bit().constData(), stderr);
}

} // namespace

bool Module1::Main(const PathBatch &files)
{
    m_lock = std::make_unique<InstanceLock>();
    if (m_lock->state() == InstanceLock::HeldElsewhere) {
        m_exitCode = handOverFiles(files);
        return false;
    }
    if (m_lock->state() == InstanceLock::Unavailable)
        reportUncheckable(m_lock->reason());
    auto *form = new Form1;
    if (m_lock->state() == InstanceLock::Taken)
        listenForFiles(form);
    form->takeFiles(files);
    form->show();
    return true;
}
