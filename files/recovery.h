// Finishing what a station that died left half done, without a person. A station
// that changes a file holds its header lock throughout, so whoever takes the lock
// next and finds the journal's last change unfinished knows that its writer is gone.
#pragma once
#include "files/file_control.h"

namespace tagset::files {

// The check a shared statement makes right after it has read the header under the
// header lock. When the change stamp has moved since this station last looked (some
// station changed the file) and the journal's last change is not finished, it is
// finished now. Costs nothing while the stamp stands still.
void recover_if_unfinished(FileControl& fc);
// The same check without the stamp: before a change, and before a checkpoint.
void finish_journal_tail(FileControl& fc);
// When a file is opened by a station alone with it: a journal that holds records is
// replayed whole (after a power cut any of their writes may be missing from the data
// and key files), then emptied. One of another data file (a copy's, an earlier
// file's), damaged, or with writes outside the files is copied aside first; a replay
// that fails leaves the journal as it was. The key files are checked as below.
void recover_at_open(FileControl& fc);
// When a file is opened beside other stations: a key file whose header is neither
// the one the journal's last checkpoint left nor one its records wrote came from
// elsewhere, and is marked to be rebuilt before it is used.
void check_key_files(FileControl& fc);
// Syncs the data and key files, then empties the journal.
void checkpoint(FileControl& fc);

}  // namespace tagset::files
