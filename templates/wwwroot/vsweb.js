/* Client runtime of the web layer: keeps the page's track number, posts asynchronous
 * events (numbered in order, so that the server refuses one sent twice) with the values
 * of the controls that send them, applies the reply (control changes, scripts, focus,
 * alerts) and keeps input out while the page loads or an event is on its way (a press
 * meanwhile is dropped, or held and taken once the page is free when only a field's change
 * was on its way and its answer told the user nothing). Plain script, no build step; needs
 * jQuery. */
(function (window, document) {
  'use strict';

  var VS = window.VS = {};
  var page = null;          // boot data of the page
  var queue = [];           // events waiting for the one on its way
  var busy = false;         // an event is on its way
  var loading = false;      // LockUntilLoaded and the page is not loaded yet
  var sending = null;       // the event on its way
  var pointerDown = false;  // a press is under way (its answer waits for the release)
  var heldClick = null;     // the element of a press refused while a field's change was on its way
  var told = 0;             // how many times the page has told the user something (see watchTelling)
  var afterPress = [];      // replies that came back during a press, applied on its release
  var pressTimer = 0;       // applies them anyway once a press has lasted PRESS_WAIT_MS
  var PRESS_WAIT_MS = 2000;
  var sequence = 0;         // the number of the page's last event
  var repeatedClick = false;  // the second click of a double-click is being dispatched

  function locked() { return loading || (busy && page && page.lockOnSubmit); }

  function setWaitCursor() {
    document.documentElement.style.cursor = locked() ? 'wait' : '';
  }

  // Whether a press's action (a click event, or a press held) is on its way or waiting.
  function pressPending() {
    return heldClick !== null || (sending !== null && sending.event === 'click') ||
      queue.some(function (next) { return next.event === 'click'; });
  }

  var ACTS = 'button, a[href], input, select, textarea, label, [onclick], [role=button]';  // what a press acts on

  // Input is refused while locked. A press (a click, or Enter on a button or link) made
  // while a press's action is on its way does nothing: one press, one action. Made while
  // only a field's change is (the field left a moment before, or by this very press), the
  // first press on something that acts is held and taken once the page is free, unless an
  // answer told the user something first (see applyReply).
  function guard(e) {
    if (!e.isTrusted || !locked()) return;
    var press = (e.type === 'click' && e.detail <= 1) ||
      (e.type === 'keydown' && e.key === 'Enter' && e.target.closest('button, a[href], input[type=button], input[type=submit]'));
    if (press && !pressPending() && e.target.closest(ACTS)) heldClick = e.target;
    e.preventDefault();
    e.stopImmediatePropagation();
  }
  ['keydown', 'keypress', 'mousedown', 'touchstart', 'click', 'dblclick', 'paste', 'drop'].forEach(function (type) {
    document.addEventListener(type, guard, true);
  });
  document.addEventListener('mousedown', function () { pointerDown = true; }, true);
  // A double-click is one click to the page: its second click (and any script click it
  // sets off, as the action channel's) sends no event, or a toggle would end where it began.
  document.addEventListener('click', function (e) {
    if (!e.isTrusted) return;
    repeatedClick = e.detail > 1;
    if (repeatedClick) window.setTimeout(function () { repeatedClick = false; }, 0);
  }, true);
  document.addEventListener('mouseup', released, true);
  window.addEventListener('blur', released);

  // A reply that comes back while a button is pressed waits for its release: what it
  // changes (a field's group resized, a notice) must not move the button away from under
  // the pointer before the click, or the browser sends the click nowhere.
  function afterRelease(apply) {
    if (!pointerDown) { apply(); return; }
    afterPress.push(apply);
    if (!pressTimer) pressTimer = window.setTimeout(applyAfterPress, PRESS_WAIT_MS);
  }

  function released() {
    pointerDown = false;
    if (afterPress.length) window.setTimeout(applyAfterPress, 0);  // after the click's dispatch
  }

  function applyAfterPress() {
    window.clearTimeout(pressTimer);
    pressTimer = 0;
    var waiting = afterPress;
    afterPress = [];
    waiting.forEach(function (apply) { apply(); });
  }

  // The press the lock held, once the page is free: the focus moves to what was clicked,
  // as the press would have moved it (an edit left behind sends its change first), then
  // the click. Nothing happens when it is gone, hidden or disabled by then. (An answer that
  // told the user something has dropped it already: see applyReply.)
  function takeHeldClick() {
    var el = heldClick;
    if (!el || locked()) return;
    heldClick = null;
    if (!document.contains(el) || !shown(el) || el.closest(':disabled')) return;
    var focusable = el.closest('button, a[href], input, select, textarea');
    if (focusable && document.activeElement !== focusable) focusable.focus();
    el.click();
  }

  function lock() {
    busy = true;
    setWaitCursor();
  }

  function unlock() {
    busy = false;
    sending = null;
    setWaitCursor();
  }

  VS.lockUntilLoaded = function () {
    loading = true;
    setWaitCursor();
    window.addEventListener('load', function () { loading = false; setWaitCursor(); takeHeldClick(); });
  };

  function runScript(script) {
    try {
      (0, eval)(script);
    } catch (err) {
      if (window.console) window.console.error('page script failed:', err, script);
    }
  }

  function byId(id) { return id ? document.getElementById(id) : null; }

  function shown(el) { return el.getClientRects().length > 0; }

  // A control that cannot be seen yet (in a dialog that is still opening) takes the focus
  // as soon as it shows, unless another focus comes first or it stays hidden for long.
  var pendingFocus = null;
  var FOCUS_WAIT_MS = 5000;

  // The user (or a script) putting the focus elsewhere first drops the waiting focus; the
  // dialog taking it for itself (Bootstrap at the end of its fade) does not.
  document.addEventListener('focusin', function (e) {
    if (pendingFocus && !e.target.contains(pendingFocus.el)) pendingFocus = null;
  });

  function setFocus(id) {
    var el = byId(id);
    pendingFocus = null;
    if (!el || !el.focus) return;
    if (shown(el)) { el.focus(); return; }
    var wanted = pendingFocus = { el: el, until: Date.now() + FOCUS_WAIT_MS };
    (function wait() {
      if (pendingFocus !== wanted || Date.now() > wanted.until) return;
      if (!shown(el)) { window.requestAnimationFrame(wait); return; }
      pendingFocus = null;
      el.focus();
    })();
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
      if (el.hasAttribute('data-vs-number')) numberFromServer(el, el.value);
    }
    if ('text' in u) el.textContent = u.text;
    if ('html' in u) el.innerHTML = u.html;
    if ('class' in u) el.className = u['class'];
    if ('enabled' in u) el.disabled = !u.enabled;
    if ('readOnly' in u) el.readOnly = u.readOnly;
    if ('visible' in u) el.style.display = u.visible ? '' : 'none';
    if ('title' in u) el.title = u.title;
  }

  // A number edit refused by the server says why the way the browser says it (its
  // validation bubble); any other error is an alert.
  function showError(reply) {
    var el = byId(reply.focus);
    if (el && el.hasAttribute('data-vs-number') && el.validationMessage === reply.error && shown(el)) {
      setFocus(reply.focus);
      el.reportValidity();
      return;
    }
    window.alert(reply.error);
    setFocus(reply.focus);
  }

  // What the page shows the user, whoever asks for it (the layer, or a page script in an
  // answer): a browser alert, a notice ($.notify), a dialog box (swal), a modal dialog
  // opening or closing. Each counts in `told`. The functions are wrapped as they are found,
  // since the libraries (and the pages' own wrappers of them) load after this script.
  var modalsWatched = false;

  function counted(fn) {
    if (typeof fn !== 'function' || fn.vsCounted) return fn;
    var wrapper = function () { told += 1; return fn.apply(this, arguments); };
    Object.keys(fn).forEach(function (name) { wrapper[name] = fn[name]; });
    wrapper.vsCounted = true;
    return wrapper;
  }

  function watchTelling() {
    window.alert = counted(window.alert);
    if (window.swal) window.swal = counted(window.swal);
    if (window.sweetAlert) window.sweetAlert = counted(window.sweetAlert);
    var $ = window.jQuery;
    if (!$) return;
    if ($.notify) $.notify = counted($.notify);
    if (!modalsWatched) {
      modalsWatched = true;
      $(document).on('show.bs.modal hide.bs.modal', function () { told += 1; });
    }
  }

  // The session is gone (expired, or the server restarted): the user reads it, and that
  // what he asked for last was not done, before the sign-in page replaces this one.
  function sessionEnded(reply) {
    window.alert(reply.error + '\n\nA ação não foi concluída e nada foi gravado. Entre novamente para continuar.');
    window.location.replace(reply.redirect);
  }

  // Applies an answer; false when the page is going away. A press held meanwhile is
  // dropped when the answer told the user anything: he acts on what he saw.
  function applyReply(reply) {
    watchTelling();
    var heard = told;
    if (reply.error || reply.warning || reply.reload || reply.redirect) heldClick = null;
    if (reply.url) {  // the session moved to a new address (a sign-in): follow it
      page.url = reply.url;
      try { window.history.replaceState(null, '', reply.url); } catch (err) { /* the old address stays shown */ }
    }
    if (reply.redirect && reply.error) { sessionEnded(reply); return false; }
    if (reply.redirect) { window.location.replace(reply.redirect); return false; }
    if (reply.warning) window.alert(reply.warning);
    if (reply.reload) { window.location.replace(page.url); return false; }
    if (reply.error) { showError(reply); return true; }
    (reply.updates || []).forEach(applyUpdate);
    (reply.scripts || []).forEach(runScript);
    (reply.init || []).forEach(runScript);
    setFocus(reply.focus);
    showAlerts(reply.alerts);
    if (told !== heard) heldClick = null;
    return true;
  }

  function fields(controlId, eventName) {
    sequence += 1;
    var data = { vs_track: page.track, vs_seq: sequence, vs_control: controlId, vs_event: eventName };
    page.submit.forEach(function (id) {
      var el = byId(id);
      if (!el || el.disabled) return;
      data[id] = el.tagName === 'SELECT' ? String(el.value === '' ? -1 : el.value) : el.value;
    });
    return data;
  }

  function sendNext() {
    if (busy) return;
    if (queue.length === 0) { takeHeldClick(); return; }
    restoreHiddenNumbers();
    var next = sending = queue.shift();
    var data = fields(next.id, next.event);
    lock();
    $.ajax({
      url: page.url + 'event',
      type: 'POST',
      data: data,
      dataType: 'json'
    }).done(function (reply) {
      afterRelease(function () {
        numbersTaken(data);
        unlock();
        if (applyReply(reply)) sendNext();
      });
    }).fail(function (xhr) {
      afterRelease(function () {
        unlock();
        var reply = xhr.responseJSON;
        if (reply && applyReply(reply) === false) return;
        if (!reply) {
          heldClick = null;
          window.alert('Não foi possível falar com o servidor (' + xhr.status + '). Tente novamente.');
        }
        sendNext();
      });
    });
  }

  VS.send = function (controlId, eventName) {
    if (repeatedClick && eventName === 'click') return;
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

  /* Number edits (data-vs-number): the server's rules and messages (EditNumber.h). A
   * number text is an optional minus, digits and at most one decimal comma or point;
   * blanks alone pass. The edit's validity holds the message while the text breaks a
   * rule. Events still leave with it: only an event that reads the edit is refused, by
   * the server, with the same message. */
  var BLANKS = /^[\x00-\x20]+|[\x00-\x20]+$/g;
  var WHOLE = /^-?\d+$/;
  var NUMBER = /^-?(\d+[.,]?\d*|[.,]\d+)$/;
  var serverNumbers = {};  // the text the server last gave each number edit

  function numberLimit(text) { return text.replace('.', ','); }

  // Why the edit refuses its text (or `posted`); empty when it takes it.
  function numberRefusal(el, posted) {
    var raw = posted === undefined ? el.value : posted;
    var text = raw.replace(BLANKS, '');
    if (text === '' || raw === serverNumbers[el.id]) return '';
    var whole = el.getAttribute('data-vs-number') === 'whole';
    var value = Number(text.replace(',', '.'));
    if (whole && (!WHOLE.test(text) || !isFinite(value))) return 'Digite um número inteiro, só com algarismos.';
    if (!NUMBER.test(text) || !isFinite(value)) {
      return 'Digite um número, com vírgula antes das casas decimais (por exemplo: 18,5).';
    }
    var decimals = el.getAttribute('data-vs-decimals');
    var places = (text.split(/[.,]/)[1] || '').replace(/0+$/, '').length;
    if (decimals !== null && places > Number(decimals)) {
      if (decimals === '0') return 'Digite um número sem casas decimais.';
      if (decimals === '1') return 'Digite no máximo uma casa decimal.';
      return 'Digite no máximo ' + decimals + ' casas decimais.';
    }
    var min = el.getAttribute('data-vs-min'), max = el.getAttribute('data-vs-max');
    if ((min !== null && value < Number(min)) || (max !== null && value > Number(max))) {
      if (min !== null && max !== null) return 'Digite um número de ' + numberLimit(min) + ' a ' + numberLimit(max) + '.';
      if (min !== null) return 'Digite um número maior ou igual a ' + numberLimit(min) + '.';
      return 'Digite um número menor ou igual a ' + numberLimit(max) + '.';
    }
    return '';
  }

  function checkNumber(el) { el.setCustomValidity(numberRefusal(el)); }

  function numberFromServer(el, text) {
    serverNumbers[el.id] = text;
    checkNumber(el);
  }

  // An edit out of sight (in a closed dialog) whose text breaks its rules takes the
  // server's text back: nobody can mend it there.
  function restoreHiddenNumbers() {
    page.submit.forEach(function (id) {
      var el = byId(id);
      if (!el || el.disabled || el.readOnly || !el.hasAttribute('data-vs-number') || shown(el) || !numberRefusal(el)) return;
      el.value = serverNumbers[el.id];
      checkNumber(el);
    });
  }

  // The server took the posted texts: those the rules accept are its own now.
  function numbersTaken(data) {
    Object.keys(serverNumbers).forEach(function (id) {
      var el = byId(id);
      if (id in data && el && !numberRefusal(el, data[id])) numberFromServer(el, data[id]);
    });
  }

  // The arrow keys add or take away the step, within the limits.
  function stepNumber(el, e) {
    var step = Number(el.getAttribute('data-vs-step'));
    var text = el.value.replace(BLANKS, '');
    if (el.readOnly || !(step > 0) || (text !== '' && !NUMBER.test(text))) return;
    e.preventDefault();
    var value = (text === '' ? 0 : Number(text.replace(',', '.'))) + (e.key === 'ArrowUp' ? step : -step);
    var min = el.getAttribute('data-vs-min'), max = el.getAttribute('data-vs-max');
    if (min !== null) value = Math.max(value, Number(min));
    if (max !== null) value = Math.min(value, Number(max));
    var places = el.getAttribute('data-vs-decimals');
    if (places === null) places = (String(el.getAttribute('data-vs-step')).split('.')[1] || '').length;
    text = value.toFixed(Number(places));
    if (text.indexOf('.') >= 0) text = text.replace(/\.?0+$/, '');
    el.value = text.replace('.', ',');
    el.dispatchEvent(new Event('input'));
    el.dispatchEvent(new Event('change'));
  }

  function wireNumber(el) {
    // Drawn while holding a text it refuses, the edit names its own text apart.
    serverNumbers[el.id] = el.hasAttribute('data-vs-own') ? el.getAttribute('data-vs-own') : el.value;
    el.addEventListener('beforeinput', function (e) {
      // Letters and other signs never belong to a number; separators are left to the check.
      if (e.inputType === 'insertText' && e.data && /[^0-9.,-]/.test(e.data)) e.preventDefault();
    });
    el.addEventListener('input', function () { checkNumber(el); });
    el.addEventListener('keydown', function (e) {
      if (e.key === 'ArrowUp' || e.key === 'ArrowDown') stepNumber(el, e);
    });
    checkNumber(el);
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
      Array.prototype.forEach.call(document.querySelectorAll('[data-vs-number]'), wireNumber);
      page.scripts.forEach(runScript);
      page.init.forEach(runScript);
      setFocus(page.focus);
      showAlerts(page.alerts);
    });
  };
})(window, document);
