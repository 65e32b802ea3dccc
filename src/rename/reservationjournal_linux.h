// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include <sys/types.h>

// The reservations a batch has standing (renameentry_linux.cpp), each listed
// in a journal file from just before it is made until it is gone, so that the
// next batch can remove what a batch killed midway left behind. A line gives
// the reservation's folder by path, device and inode, its name and the time
// it was meant, then its own inode once made, then that it is gone. The
// journal lies in the user's runtime folder, a tmpfs: what write(2) put there
// outlives a killed process, and that is all it has to outlive. It is opened
// at the first reservation of a batch, held under an advisory lock for the
// batch, and emptied when the batch ends with nothing standing.
class ReservationJournal {
public:
    explicit ReservationJournal(QByteArray path);
    ~ReservationJournal();
    ReservationJournal(const ReservationJournal &) = delete;
    ReservationJournal &operator=(const ReservationJournal &) = delete;

    // Before name is reserved in the open directory: the entry's number, or
    // -1 where it cannot be listed (the reservation goes ahead unlisted).
    long long intend(int directory, const char *name, bool isDirectory);
    // The reservation is made, as this inode.
    void made(long long entry, ino_t inode);
    // It is gone: renamed over, released, or never made.
    void gone(long long entry);

private:
    bool open();
    bool append(const QByteArray &line);

    QByteArray m_path;
    int m_fd = -1;
    bool m_unusable = false; // could not be opened, or another batch holds it
    long long m_next = 0;
    long long m_standing = 0;
};

// Removes each reservation listed in the journal at path that is still there
// and provably the one made, and empty: in the very folder, of the kind
// made, and the very inode recorded or, where the inode never made it into
// the journal or FUSE has numbered the entry anew, one whose modification
// time lies within the file system's precision of the time it was meant.
// Anything else under the name is left alone. Then the journal is emptied.
// Nothing happens while another batch holds the journal.
void sweepReservations(const QByteArray &path);
