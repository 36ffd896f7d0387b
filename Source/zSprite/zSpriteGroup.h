#pragma once
// An ordered list of sprites moved, shown, hidden and re-prioritised together. The group
// owns its sprites: destroying it deletes them.
//
// Indices: a negative index counts from the end (-1 is the last sprite); convToForward
// answers -1 for an index outside the list. A sprite is in at most one group; joining a
// group of another context moves it to that context. User-interface thread only.
#include <vector>

#include "zAnimObject.h"

class zSprite;

class zSpriteGroup : public zAnimObject {
public:
    zSpriteGroup(zSpriteContext* context, long id);
    ~zSpriteGroup() override;

    zRect getBounds() override; // the union of the sprites' bounds
    zPoint getPosition() override;
    void setVisible(bool visible) override;
    void setPosition(const zPoint& position) override;
    void move(int dx, int dy) override;
    virtual zAnimObject* pickObject(zSprite* sprite);

    // index >= 0: before the sprite at index (at the end past it); -1: at the end; below -1:
    // before the sprite at convToForward(index). An index that names no place changes
    // nothing: the sprite stays where it was.
    void add(zSprite* sprite, int index);
    // Out of the list (it stays in its context); false when it was not in it.
    bool remove(const zSprite* sprite);
    zSprite* remove(int index);
    // Out of the list and deleted.
    bool purge(zSprite* sprite);
    int purge(int first, int last);
    // Moves from[first..last] here, before at (a negative at means after that sprite, so -1
    // appends); answers how many moved.
    int transfer(int at, zSpriteGroup& from, int first, int last);
    int convToForward(int index) const;
    int getIndex(const zSprite* sprite) const;
    zSprite* getSprite(int index) const;
    int getCount() const { return static_cast<int>(m_sprites.size()); }
    // A new list that the caller owns.
    std::vector<zSprite*> getSprites() const { return m_sprites; }
    bool inGroup(const zSprite* sprite) const { return getIndex(sprite) >= 0; }
    void setGroupPosition(const zPoint& p) { m_position = p; }
    bool isVisible() const;
    // Every sprite's priority moves by delta, kept within -32766..32766.
    void changePriority(int delta);
    void setContext(zSpriteContext* context);
    void update();

private:
    // Puts the sprite at list position pos and into the group's context.
    void place(zSprite* sprite, int pos);

    zPoint m_position;
    std::vector<zSprite*> m_sprites;
};
