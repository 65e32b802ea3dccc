#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Hands paths, and the activation token the running window comes forward
// with, to the Taufwerk that listens under serverName and waits until it has
// taken them. Answers why not, in a sentence for the user; empty when they
// arrived.
QString handOver(const QString &serverName, const QList<QByteArray> &paths,
                 const QByteArray &activationToken = {});
