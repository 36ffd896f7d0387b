#include "zApp.h"

#include <climits>
#include <cstdlib>

#include "zAppState.h"
#include "zFSdir.h"

zApp* zApp::s_current = nullptr;

zApp::zApp(const zString&) : m_states(new std::deque<zAppState*>) {
    if (!s_current)
        s_current = this;
}

zApp::~zApp() {
    // The current state is the top of the stack: each state is deleted once, top first.
    while (!m_states->empty()) {
        delete m_states->back();
        m_states->pop_back();
    }
    m_currentState = nullptr;
    delete m_states;
    if (s_current == this)
        s_current = nullptr;
}

zApp* zApp::setCurrentApp() {
    zApp* previous = s_current;
    s_current = this;
    return previous;
}

zApp* zApp::getCurrentApp() {
    return s_current;
}

void zApp::setMainWindow(zMainFrame* frame, zModule* module, unsigned short userMessageId) {
    auto* state = new zAppState(frame, module, userMessageId);
    if (m_currentState && m_currentState->module == module) {
        state->sameModule = true;
        if (!m_currentState->searchDirs.empty())
            state->searchDirs.push_back(m_currentState->searchDirs.front());
    }
    m_states->push_back(state);
    m_currentState = state;
}

void zApp::appendFileSearchPath(const zFSdir& dir) {
    if (m_currentState)
        m_currentState->searchDirs.push_back(dir);
}

const std::vector<zFSdir>& zApp::getFileSearchPath() const {
    static const std::vector<zFSdir> none;
    return m_currentState ? m_currentState->searchDirs : none;
}

zFSdir zApp::getAppDirectory() const {
    const std::vector<zFSdir>& dirs = getFileSearchPath();
    return dirs.empty() ? zFSdir() : dirs.front();
}

void* zApp::malloc(int size) {
    if (size < 0)
        return nullptr;
    return std::malloc(static_cast<std::size_t>(size) ? static_cast<std::size_t>(size) : 1);
}

void zApp::free(void* p) {
    std::free(p);
}

void* zApp::allocate(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    return malloc(static_cast<int>(size));
}
