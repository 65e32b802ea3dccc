// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Feeds every file of the corpus folders named on the command line to the
// fuzz target once, in a fixed order, so that the committed corpus is a plain
// regression test that needs no fuzzing engine. A broken check aborts.
int main(int argc, char *argv[])
{
    qsizetype replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir corpus(QFile::decodeName(argv[i]));
        if (!corpus.exists()) {
            std::fprintf(stderr, "no corpus folder: %s\n", argv[i]);
            return 1;
        }
        for (const QFileInfo &file : corpus.entryInfoList(QDir::Files, QDir::Name)) {
            QFile input(file.filePath());
            if (!input.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "unreadable: %s\n", qPrintable(file.filePath()));
                return 1;
            }
            const QByteArray data = input.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(data.constData()),
                                   size_t(data.size()));
            ++replayed;
        }
    }
    std::printf("replayed %lld inputs\n", static_cast<long long>(replayed));
    return replayed > 0 ? 0 : 1;
}
