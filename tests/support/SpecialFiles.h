#pragma once
// Files that are not regular files, for the readers that must refuse them:
// a FIFO and a socket made in a test's folder, and a rescue for a FIFO that a
// reader under test might wait on for ever.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace marlwick::test {

inline std::string makeFifo(const std::filesystem::path& folder, const std::string& name) {
    const std::string path = (folder / name).string();
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path + ": " + std::strerror(errno));
    return path;
}

// A socket's name in the file system, left there once its socket is closed.
inline std::string makeSocket(const std::filesystem::path& folder, const std::string& name) {
    const std::string path = (folder / name).string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket name too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    if (!bound) throw std::runtime_error("socket " + path + ": " + std::strerror(errno));
    return path;
}

// Reading a FIFO that no one writes blocks: in its open (without
// O_NONBLOCK) and in its reads. Unless released within `patience`, this
// opens the FIFO for writing and closes it again, which ends a reader's wait
// (its open returns, its read meets the end), so that code that waits on the
// FIFO fails its test instead of hanging it. Whether it had to is `rescued`.
class FifoRescue {
public:
    FifoRescue(std::string path, std::chrono::seconds patience)
        : m_path(std::move(path)), m_thread([this, patience] { watch(patience); }) {}
    ~FifoRescue() {
        release();
        m_thread.join();
    }
    FifoRescue(const FifoRescue&) = delete;
    FifoRescue& operator=(const FifoRescue&) = delete;

    void release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    bool rescued() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_rescued;
    }

private:
    void watch(std::chrono::seconds patience) {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!m_released) {
            if (m_changed.wait_until(lock, deadline) != std::cv_status::timeout) continue;
            // A reader that keeps reading waits again after each end it
            // meets: give it ends until it lets go.
            m_rescued = true;
            lock.unlock();
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            lock.lock();
            m_changed.wait_for(lock, std::chrono::milliseconds(100));
        }
    }

    std::string m_path;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    bool m_rescued = false;
    std::thread m_thread;
};

}  // namespace marlwick::test
