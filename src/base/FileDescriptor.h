#pragma once

#include <unistd.h>

// An open file descriptor that is closed however the scope ends.
class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    int get() const { return m_descriptor; }

    // Closes now rather than at the end of the scope: some file systems report a failed write
    // only when the file is closed, and the caller wants to know.
    bool close()
    {
        if (m_descriptor < 0)
            return true;
        const int result = ::close(m_descriptor);
        m_descriptor = -1;
        return result == 0;
    }

private:
    int m_descriptor;
};
