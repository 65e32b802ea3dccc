// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

#include <functional>

// The rows of a batch as its plan reads them: each moves the entry at its old
// path to its new path, or is not tried (nothing to do, or a name that can
// never be given), in which case its entry stays where it is.
struct MoveRows {
    qsizetype count = 0;
    // Writes the row's old and new path into the strings, which keep their
    // room from row to row; answers whether the row is tried. A row not tried
    // still gives its old path, the new one may be left as it is.
    std::function<bool(qsizetype row, QString &oldPath, QString &newPath)> read;
    // Whether the file system of the path's folder takes two spellings of a
    // name that differ only in letter case for one (NTFS, FAT and exFAT):
    // there a new path meets an old one in any spelling. Never, when empty.
    std::function<bool(const QString &path)> foldsCase;

    // Old and new paths side by side, every row tried.
    static MoveRows of(const QList<QString> &oldPaths, const QList<QString> &newPaths);
};

// In which order a batch renames its rows so that each name is free when its
// row comes: a row whose new path is the old path of another listed entry
// that the batch moves goes after the row that moves it away; the paths are
// compared as the folder's file system compares names. Independent
// rows keep the list's order. Rows whose new names form a ring are broken
// up: one entry first steps aside under a temporary name, the others follow
// round the ring, and the entry steps from the temporary name to its own new
// name last.
struct BatchPlan {
    enum class Action : quint8 {
        Rename,    // old path to new path
        StepAside, // old path to a temporary name: a ring starts
        StepIn,    // that temporary name to the new path: the ring is complete
    };
    struct Step {
        qsizetype row;
        Action action;
        friend bool operator==(const Step &, const Step &) = default;
    };

    // Every row tried, once, in the order to take them; a ring from its
    // StepAside to its StepIn.
    QList<Step> steps;
    // For each row, the listed row whose old path is its new path, -1 where
    // none is: a row that is tried wherever one is, else the first listed.
    QList<qsizetype> holders;
};

// Plans a batch from its paths alone, with no look at the disk. Every row is
// read once, in list order, before any is read again, and read again only
// where a new path's hash meets an old path's. Linear in the rows, however
// long a chain.
BatchPlan planBatch(const MoveRows &rows);
