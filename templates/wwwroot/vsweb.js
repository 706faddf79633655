/* Client runtime of the web layer: keeps the page's track number, posts asynchronous
 * events with the values of the controls that send them, applies the reply (control
 * changes, scripts, focus, alerts) and keeps input out while the page loads or an
 * event is on its way. Plain script, no build step; needs jQuery. */
(function (window, document) {
  'use strict';

  var VS = window.VS = {};
  var page = null;          // boot data of the page
  var queue = [];           // events waiting for the one on its way
  var busy = false;         // an event is on its way
  var loading = false;      // LockUntilLoaded and the page is not loaded yet
  var pointerDown = false;  // a gesture began before the lock: its click still counts
  var allowClick = false;

  function locked() { return loading || (busy && page && page.lockOnSubmit); }

  function setWaitCursor() {
    document.documentElement.style.cursor = locked() ? 'wait' : '';
  }

  // Input is refused while locked, except the click that ends a gesture begun before.
  function guard(e) {
    if (!e.isTrusted || !locked()) return;
    if (e.type === 'click' && allowClick) { allowClick = false; return; }
    e.preventDefault();
    e.stopImmediatePropagation();
  }
  ['keydown', 'keypress', 'mousedown', 'touchstart', 'click', 'dblclick', 'paste', 'drop'].forEach(function (type) {
    document.addEventListener(type, guard, true);
  });
  document.addEventListener('mousedown', function () { pointerDown = true; }, true);
  document.addEventListener('mouseup', function () { pointerDown = false; }, true);

  function lock() {
    busy = true;
    allowClick = pointerDown;
    setWaitCursor();
  }

  function unlock() {
    busy = false;
    setWaitCursor();
  }

  VS.lockUntilLoaded = function () {
    loading = true;
    setWaitCursor();
    window.addEventListener('load', function () { loading = false; setWaitCursor(); });
  };

  function runScript(script) {
    try {
      (0, eval)(script);
    } catch (err) {
      if (window.console) window.console.error('page script failed:', err, script);
    }
  }

  function byId(id) { return id ? document.getElementById(id) : null; }

  function setFocus(id) {
    var el = byId(id);
    if (el && el.focus) {
      try { el.focus(); } catch (err) { /* hidden elements refuse the focus */ }
    }
  }

  function showAlerts(alerts) {
    (alerts || []).forEach(function (text) { window.alert(text); });
  }

  function applyUpdate(u) {
    var el = byId(u.id);
    if (!el) return;
    if ('options' in u) el.innerHTML = u.options;
    if ('value' in u) {
      if (el.tagName === 'SELECT') $(el).val(u.value);
      else el.value = u.value;
    }
    if ('text' in u) el.textContent = u.text;
    if ('html' in u) el.innerHTML = u.html;
    if ('class' in u) el.className = u['class'];
    if ('enabled' in u) el.disabled = !u.enabled;
    if ('readOnly' in u) el.readOnly = u.readOnly;
    if ('visible' in u) el.style.display = u.visible ? '' : 'none';
    if ('title' in u) el.title = u.title;
  }

  function applyReply(reply) {
    if (reply.redirect) { window.location.replace(reply.redirect); return false; }
    if (reply.warning) window.alert(reply.warning);
    if (reply.reload) { window.location.replace(page.url); return false; }
    if (reply.error) { window.alert(reply.error); return true; }
    (reply.updates || []).forEach(applyUpdate);
    (reply.scripts || []).forEach(runScript);
    (reply.init || []).forEach(runScript);
    setFocus(reply.focus);
    showAlerts(reply.alerts);
    return true;
  }

  function fields(controlId, eventName) {
    var data = { vs_track: page.track, vs_control: controlId, vs_event: eventName };
    page.submit.forEach(function (id) {
      var el = byId(id);
      if (!el || el.disabled) return;
      data[id] = el.tagName === 'SELECT' ? String(el.value === '' ? -1 : el.value) : el.value;
    });
    return data;
  }

  function sendNext() {
    if (busy || queue.length === 0) return;
    var next = queue.shift();
    lock();
    $.ajax({
      url: page.url + 'event',
      type: 'POST',
      data: fields(next.id, next.event),
      dataType: 'json'
    }).done(function (reply) {
      unlock();
      if (applyReply(reply)) sendNext();
    }).fail(function (xhr) {
      unlock();
      var reply = xhr.responseJSON;
      if (reply && applyReply(reply) === false) return;
      if (!reply) window.alert('The server did not answer the event (' + xhr.status + ').');
      sendNext();
    });
  }

  VS.send = function (controlId, eventName) {
    queue.push({ id: controlId, event: eventName });
    sendNext();
  };

  function keepCase(el) {
    var mode = el.getAttribute('data-vs-case');
    if (!mode) return;
    el.addEventListener('input', function () {
      var start = el.selectionStart, end = el.selectionEnd;
      var value = mode === 'upper'
        ? el.value.replace(/[a-z]+/g, function (s) { return s.toUpperCase(); })
        : el.value.replace(/[A-Z]+/g, function (s) { return s.toLowerCase(); });
      if (value === el.value) return;
      el.value = value;
      try { el.setSelectionRange(start, end); } catch (err) { /* not a text input */ }
    });
  }

  function wire(id, events) {
    var el = byId(id);
    if (!el) return;
    events.forEach(function (name) {
      var domEvent = name === 'exit' ? 'blur' : name;
      el.addEventListener(domEvent, function () { VS.send(id, name); });
    });
  }

  VS.boot = function (data) {
    page = data;
    $(function () {
      Object.keys(page.events).forEach(function (id) { wire(id, page.events[id]); });
      Array.prototype.forEach.call(document.querySelectorAll('[data-vs-case]'), keepCase);
      page.scripts.forEach(runScript);
      page.init.forEach(runScript);
      setFocus(page.focus);
      showAlerts(page.alerts);
    });
  };
})(window, document);
