#pragma once
#include <memory>
#include <string>

namespace engine {
class World;
}
namespace GameDefine {
struct SolarParameter;
}

// The save-file viewer (`korvale view FILE.bytes`): the solar system of a slot file in motion,
// with a free camera (drag turns; wheel and pinch zoom).
//
// PrepareSaveViewer reads the file and registers the screen "SaveViewer" with its system. It
// returns 0 when the file holds a readable SolarParameter; otherwise it writes one line to
// stderr saying why and returns 1 (the program's exit code).
int PrepareSaveViewer(const std::string& file);
// The record shown by the screen (set by PrepareSaveViewer; tests may set it directly).
void SetSaveViewerRecord(std::shared_ptr<GameDefine::SolarParameter> record);
void RegisterSaveViewerScreen();
void BuildSaveViewer(engine::World& world);
