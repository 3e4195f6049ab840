#pragma once
// The inputs of the throughput benchmarks: the files of the shared corpus (when it is there) and
// generated files of a few megabytes, written to a private directory for as long as the run lasts.

#include <string>
#include <vector>

namespace zarpo::bench {

struct ArtInput {
  std::string Name;
  std::vector<std::string> Paths;  // the files, shown one after the other
  std::string Bytes;               // their contents one after the other
};

class ArtInputs {
 public:
  // corpus_directory may be missing; its inputs are then left out.
  ArtInputs(const std::string& corpus_directory, size_t generated_bytes);
  ~ArtInputs();
  ArtInputs(const ArtInputs&) = delete;
  ArtInputs& operator=(const ArtInputs&) = delete;

  const std::vector<ArtInput>& All() const { return inputs_; }
  bool HasCorpus() const { return has_corpus_; }

 private:
  std::string directory_;
  std::vector<ArtInput> inputs_;
  bool has_corpus_ = false;
};

// Every regular file under the directory whose name ends in .ans (any case), sorted by path.
std::vector<std::string> CorpusFiles(const std::string& directory);

// The art corpus: ZARPO_CORPUS when it is set, else the one beside the project.
std::string CorpusDirectory();

std::string ReadWholeFile(const std::string& path);

// A fresh private directory (with a trailing "/") in the temporary directory.
std::string MakePrivateDirectory(const std::string& prefix);

}  // namespace zarpo::bench
