// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "intake/pathbatch.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// What a start asks for. Options stand before the files; "--" ends them, so
// that a file whose name starts with "-" can follow it.
struct CommandLine {
    enum class Request { Start, Help, Version, UnknownOption };

    Request request = Request::Start;
    QStringList files;     // to start with: the arguments that name files, in order
    QString unknownOption; // the first argument taken for an option none knows

    // Help and the version need no window and no display.
    bool answersAtOnce() const { return request == Request::Help || request == Request::Version; }
};

// The first option decides: a request for help or the version is answered,
// anything else starting with "-" is no option of Taufwerk's, except one of
// Qt's after a file name, which Qt was not shown: that names a file.
CommandLine readCommandLine(const QStringList &arguments);

// The files Taufwerk was started with, in the order given, as a drop would
// list them. The desktop passes paths or file URLs; a relative path is taken
// from startDirectory; a URL that names no local file adds nothing.
PathBatch commandLinePaths(const QStringList &arguments, const QString &startDirectory);
// The path one of them names, by that rule: nothing when it names no local file.
std::optional<QString> commandLinePath(const QString &argument, const QString &startDirectory);

// The command line around Qt: Qt takes its own options (-style, -platform, …)
// out of argv wherever they stand, even after "--", so it is shown only the
// options before the first file name. Made before the QApplication, which is
// given qtArgc().
class StartArguments {
public:
    StartArguments(int argc, char **argv);

    // Every argument after the program's name, Qt's own options included.
    // Read as text when first asked for: a start that only hands its files
    // over never needs them so.
    const QStringList &all() const;
    // The program's name and the options before the first file name, for
    // the QApplication.
    int &qtArgc() const;
    // After the QApplication took its options out of argv: the others.
    QStringList leftByQt(char **argv) const;

    // Whether an argument before "--" starts with "-": an option of
    // Taufwerk's, one of Qt's or one nobody knows. Without one, Qt would take
    // nothing out, and every argument but "--" names a file.
    bool hasOptions() const;
    // For a command line without options: each path its arguments name, in
    // order, as the file system's bytes; the same paths commandLinePaths
    // lists, but with no list made of them.
    void forEachPath(const std::function<void(QByteArrayView)> &take) const;
    // How many arguments follow the program's name, and how many bytes they
    // take on the command line: about as many as their paths take.
    qsizetype count() const { return qsizetype(m_given.size()) - 1; }
    qsizetype byteSize() const;

private:
    mutable std::optional<QStringList> m_all;
    std::vector<char *> m_given; // argv's pointers as main() got them
    mutable int m_qtArgc = -1;   // worked out when first asked for
};

// The platform's part: the arguments after the program's name, with every
// byte of a path kept (read before Qt changes argv), and the directory the
// program was started in.
QStringList startArguments(int argc, char **argv);
QString startDirectory();
