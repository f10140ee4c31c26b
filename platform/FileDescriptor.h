#pragma once

#include <cstddef>

// A file descriptor closed when it goes out of scope or is replaced.
class Descriptor
{
  public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { Reset(-1); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    void Reset(int fd);
    // Hands the descriptor over, no longer closed here.
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

  private:
    int m_fd;
};

// Writes everything at the descriptor's offset, going on after short writes and interrupted calls; false with
// errno set otherwise.
bool WriteAll(int fd, const char* data, std::size_t size);
