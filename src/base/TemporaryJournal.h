#pragma once

#include <QByteArray>
#include <QString>

// The program's temporary items in the user's folders (a save's new file, a replacement
// picture on its way in, the staging folder of a copy) are recorded while they exist, so that
// what a killed or crashed run left behind is removed at the next start.
//
// The journal is a folder of small files, one per item, in the user's state folder:
// $XDG_STATE_HOME/vellumary/Temporary Items (by default ~/.local/state/vellumary/...). An entry
// names the item's path, its device and inode, and the process that made it (with its start
// time and the boot, so a reused process id is not taken for it); once the item is whole and
// about to take a name, also that name. Nothing here changes errno.
namespace TemporaryJournal
{

// The journal's folder.
QString folder();

// The entry of one temporary item of this process: made right after the item, before it holds
// anything, and dropped once the item has taken its final name or was removed. An entry that
// could not be written leaves the item unrecorded; the work itself goes on.
class Entry
{
public:
    Entry() = default;
    // Records the item that was just made at path.
    explicit Entry(const QByteArray& path);
    ~Entry() { drop(); }
    Entry(Entry&& other) noexcept;
    Entry& operator=(Entry&& other) noexcept;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // The item is whole and next takes the name `destination`, in its own folder. Should the run
    // end before it does, the next start gives it that name if nothing holds the name by then,
    // rather than removing the only whole file meant for it. The entry is written anew before
    // the old one goes, so one of them is on disk at every moment; when the new one cannot be
    // written, the old one stays.
    void recordWhole(const QByteArray& destination);
    // The item took its final name or is gone: the entry goes.
    void drop();
    // The item could not be removed: the entry stays, so the next start tries again.
    void leaveForNextStart() { m_entryPath.clear(); }

private:
    QByteArray m_entryPath;
};

// Removes the items that runs which have ended left behind, and their entries. Only the very
// item an entry names goes: an entry whose item is gone or was replaced by another item of the
// same name is just dropped, and so is an entry that cannot be read. A whole item whose
// destination nothing holds takes that name instead of going.
void removeLeftovers();

} // namespace TemporaryJournal
