// Makes the README's pictures from the real program, or checks that the pictures kept in the
// source tree still show what the program shows and that the README shows those and no others.
//
//   readme_pictures PROGRAM SOURCE          writes each picture into SOURCE/doc/images
//   readme_pictures --check PROGRAM SOURCE  compares each with the one kept there; a picture
//                                           that differs is written to the current folder

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pictures/readme_scenes.h"

namespace {

using brindlex::pictures::ReadmeScenes;
using brindlex::pictures::Scene;

constexpr std::string_view ImagesFolder = "doc/images/";

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

void Write(const std::filesystem::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The first line where two texts part, for the report.
std::string FirstDifference(const std::string& kept, const std::string& made) {
  std::istringstream keptLines(kept), madeLines(made);
  std::string keptLine, madeLine;
  for (int number = 1;; ++number) {
    const bool moreKept = static_cast<bool>(std::getline(keptLines, keptLine));
    const bool moreMade = static_cast<bool>(std::getline(madeLines, madeLine));
    if (!moreKept && !moreMade) return "no line differs";
    if (!moreKept || !moreMade || keptLine != madeLine) {
      const std::string indent(std::to_string(number).size() + 7, ' ');
      return "line " + std::to_string(number) + ": kept " + (moreKept ? keptLine : "(none)") +
             "\n" + indent + "made " + (moreMade ? madeLine : "(none)");
    }
  }
}

// The pictures of doc/images/ that the README names.
std::set<std::string> PicturesNamed(const std::string& readme) {
  std::set<std::string> names;
  for (std::size_t at = readme.find(ImagesFolder); at != std::string::npos;
       at = readme.find(ImagesFolder, at + 1)) {
    const std::size_t start = at + ImagesFolder.size();
    const std::size_t end = readme.find_first_of(")\"' \n", start);
    names.insert(readme.substr(start, end - start));
  }
  return names;
}

// What is wrong with the README's pictures; empty when it shows each scene's and no other.
std::string ReadmeMismatch(const std::filesystem::path& readme) {
  std::set<std::string> named = PicturesNamed(Contents(readme));
  std::string wrong;
  for (const Scene& scene : ReadmeScenes()) {
    if (named.erase(scene.file) == 0) {
      wrong += readme.string() + " does not show " + std::string(ImagesFolder) + scene.file + "\n";
    }
  }
  for (const std::string& name : named) {
    wrong += readme.string() + " shows " + std::string(ImagesFolder) + name +
             ", which no scene of the program draws\n";
  }
  return wrong;
}

int Usage() {
  std::cerr << "usage: readme_pictures [--check] PROGRAM SOURCE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 4 && std::string_view(argv[1]) == "--check";
  if (argc != (check ? 4 : 3)) return Usage();
  const std::string program = argv[check ? 2 : 1];
  const std::filesystem::path source = argv[check ? 3 : 2];
  const std::filesystem::path images = source / ImagesFolder;
  bool readmeWrong = false;
  bool stale = false;
  try {
    if (check) {
      const std::string wrong = ReadmeMismatch(source / "README.md");
      std::cout << wrong;
      readmeWrong = !wrong.empty();
    }
    for (const Scene& scene : ReadmeScenes()) {
      const std::string made = PictureOfScene(scene, program);
      const std::filesystem::path kept = images / scene.file;
      if (!check) {
        Write(kept, made);
        std::cout << "wrote " << kept.string() << "\n";
      } else if (Contents(kept) == made) {
        std::cout << kept.string() << " shows what the program shows\n";
      } else {
        stale = true;
        const std::filesystem::path fresh = std::filesystem::current_path() / scene.file;
        Write(fresh, made);
        std::cout << kept.string() << " no longer shows what the program shows; what it shows is "
                  << fresh.string() << "\n"
                  << FirstDifference(Contents(kept), made) << "\n";
      }
    }
  } catch (const std::exception& failure) {
    std::cerr << "readme_pictures: " << failure.what() << "\n";
    return 1;
  }
  if (stale) std::cout << "make the pictures again with: cmake --build build --target pictures\n";
  return readmeWrong || stale ? 1 : 0;
}
