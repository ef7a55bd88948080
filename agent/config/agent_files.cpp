#include "config/agent_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "config/extra_controller.h"
#include "db/db_error.h"

namespace quor::agent {

bool isSharePath(std::string_view path) {
    return path.starts_with("\\\\");
}

std::filesystem::path combinePath(const std::string& folder, const std::string& name) {
    if (isSharePath(folder)) throw AgentError("Pasta de rede inacessível neste sistema: " + folder);
    return std::filesystem::path(folder) / name;
}

void appendToFile(const std::filesystem::path& file, std::string_view text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error(file.string() + ": " + std::strerror(errno));
    // O_APPEND makes each write land at the end as a whole, also against other processes.
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = errno;
            ::close(fd);
            throw std::runtime_error(file.string() + ": " + std::strerror(error));
        }
        written += static_cast<size_t>(n);
    }
    ::close(fd);
}

std::string reasonOf(const std::exception& error) {
    if (const auto* db = dynamic_cast<const db::DbError*>(&error)) return db->message();
    return error.what();
}

}  // namespace quor::agent
