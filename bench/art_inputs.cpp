/*
 * Collects .ans files from a directory tree and pairs them with generated art, so that a benchmark
 * can take the same input as paths or as one string. The constructor adds the corpus first, joined
 * into a single input and only if some file was found, then one input for each of four generated
 * kinds, written under directory_.
 */
#include <cstdlib>
#include "bench/art_inputs.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "bench/generated_art.h"

namespace zarpo::bench {

namespace {

bool HasArtExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // A name's bytes above 127 are negative where char is signed, and tolower is undefined for
  // those, so the lambda takes unsigned char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".ans";
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

std::vector<std::string> CorpusFiles(const std::string& directory) {
  std::vector<std::string> files;
  std::error_code error;
  // With the error code, a missing directory gives false here instead of an exception, and the
  // list stays empty.
  if (!std::filesystem::is_directory(directory, error)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory, error)) {
    if (entry.is_regular_file() && HasArtExtension(entry.path())) files.push_back(entry.path().string());
  }
  // The iterator's order is unspecified; sorting keeps the joined corpus bytes the same from run
  // to run.
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string MakePrivateDirectory(const std::string& prefix) {
  // mkdtemp replaces the six X's in place, so this string then holds the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) return std::filesystem::temp_directory_path().string() + "/";
  return pattern + "/";
}

ArtInputs::ArtInputs(const std::string& corpus_directory, size_t generated_bytes)
    : directory_(MakePrivateDirectory("zarpo-bench")) {
  const std::vector<std::string> corpus = CorpusFiles(corpus_directory);
  if (!corpus.empty()) {
    has_corpus_ = true;
    ArtInput input{"corpus", corpus, ""};
    for (const std::string& path : corpus) input.Bytes += ReadWholeFile(path);
    inputs_.push_back(std::move(input));
  }
  for (const ArtKind kind :
       {ArtKind::PlainText, ArtKind::DenseColour, ArtKind::CursorMoves, ArtKind::Music}) {
    const std::string name(ArtKindName(kind));
    const std::string path = directory_ + name + ".ans";
    std::string bytes = GenerateArt(kind, generated_bytes);
    WriteWholeFile(path, bytes);
    inputs_.push_back({name, {path}, std::move(bytes)});
  }
}

ArtInputs::~ArtInputs() {
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string CorpusDirectory() {
  const char* chosen = std::getenv("ZARPO_CORPUS");
  return chosen != nullptr ? chosen : ZARPO_DEFAULT_CORPUS;
}

}  // namespace zarpo::bench
