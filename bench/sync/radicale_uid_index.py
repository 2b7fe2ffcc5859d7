"""Radicale's own file storage, less the work a calendar that only grows
does not need.

For each new event Radicale reads every event of the calendar (from its
cache) to refuse a UID already there, and looks for cache and history
entries of deleted events: a calendar of n events costs n reads and 2n
file checks per new event. A first sync of 10,000 plans so takes half an
hour, for Korvel and for plain PUTs alike, and measures Radicale more than
either. This storage remembers the UIDs it read or wrote, reading only
events new to it, and looks for leftovers of deleted events only once
something was deleted. It answers every request as Radicale does, as long
as all writes go through it (one Radicale process serves the bench).

Loaded by the bench's Radicale as its storage type (PYTHONPATH names this
folder); everything else is Radicale's multifilesystem.
"""
from radicale.storage import multifilesystem

# A calendar's folder: {href: uid} of the events it holds.
_uids = {}
# Calendars' folders where an event was deleted or moved away.
_removed = set()


class Collection(multifilesystem.Collection):
    def _known(self):
        known = _uids.get(self._filesystem_path, {})
        now = {}
        for href in self._list():
            uid = known.get(href)
            if uid is None:
                item = self._get(href, verify_href=False)
                if item is None:
                    continue
                uid = item.uid
            now[href] = uid
        _uids[self._filesystem_path] = now
        return now

    def has_uid(self, uid):
        return uid in self._known().values()

    def upload(self, href, item):
        uploaded = super().upload(href, item)
        _uids.setdefault(self._filesystem_path, {})[href] = uploaded.uid
        return uploaded

    def delete(self, href=None):
        _removed.add(self._filesystem_path)
        _uids.get(self._filesystem_path, {}).pop(href, None)
        super().delete(href)

    def _clean_item_cache(self):
        if self._filesystem_path in _removed:
            super()._clean_item_cache()

    def _clean_history(self):
        if self._filesystem_path in _removed:
            super()._clean_history()


class Storage(multifilesystem.Storage):
    _collection_class = Collection

    def move(self, item, to_collection, to_href):
        _removed.add(item.collection._filesystem_path)
        _uids.get(item.collection._filesystem_path, {}).pop(item.href, None)
        super().move(item, to_collection, to_href)
