#include "marlwick/OutputFile.h"

#include "platform/file/AtomicFile.h"

namespace marlwick {

OutputFile::OutputFile() : m_file(std::make_unique<AtomicFile>()) {}
OutputFile::~OutputFile() = default;

bool OutputFile::open(const std::string& path, std::string& error) { return m_file->open(path, error); }
bool OutputFile::takeModeOf(const std::string& path, std::string& error) { return m_file->takeModeOf(path, error); }
bool OutputFile::write(std::string_view bytes, std::string& error) { return m_file->write(bytes, error); }
bool OutputFile::flush(std::string& error) { return m_file->flush(error); }
bool OutputFile::commit(std::string& error, IfThere ifThere) { return m_file->commit(error, ifThere); }
const std::string& OutputFile::target() const { return m_file->target(); }

}  // namespace marlwick
