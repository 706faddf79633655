// Browser tests of the web layer: the test forms in headless Chromium.
//   node browser.e2e.mjs <path of web_e2e_server>
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { abreNavegador, executaTestes, fechaNavegador } from '../../../support/e2e/navegador.mjs';

const server = spawn(process.argv[2], [], { stdio: ['pipe', 'pipe', 'inherit'] });
const port = await new Promise((resolve, reject) => {
  let out = '';
  server.stdout.on('data', (chunk) => {
    out += chunk;
    const found = /PORT (\d+)/.exec(out);
    if (found) resolve(Number(found[1]));
  });
  server.on('exit', (code) => reject(new Error(`server exited with ${code}`)));
  setTimeout(() => reject(new Error('server did not start')), 15000);
});
const base = `http://127.0.0.1:${port}`;

const browser = await abreNavegador();

const tests = [];
const test = (name, body) => tests.push({ name, body });

async function openPage() {
  const page = await browser.newPage();
  const alerts = [];
  page.on('dialog', async (dialog) => { alerts.push(dialog.message()); await dialog.accept(); });
  await page.goto(`${base}/`);
  await page.waitForFunction(() => window.VS && document.readyState === 'complete');
  return { page, alerts };
}

test('a button changes controls, runs both script channels in order, sets the focus and alerts', async () => {
  const { page, alerts } = await openPage();
  await page.fill('#EDTNOME', 'Ana');
  await page.click('#BTNAPLICAR');  // the edit's change event goes first, then the click
  await page.waitForFunction(() => document.getElementById('LBLMSG').textContent !== 'inicial');
  assert.equal(await page.textContent('#LBLMSG'), 'Olá, Ana <b>');
  assert.equal(await page.inputValue('#EDTVALOR'), '3');
  assert.equal(await page.getAttribute('#EDTNOME', 'class'), 'form-control ok');
  assert.deepEqual(await page.evaluate(() => window.ordem), ['reply1', 'reply2', 'init1', 'init2']);
  assert.equal(await page.evaluate(() => window.clicado), true);  // the button's own browser script ran
  assert.equal(await page.evaluate(() => document.activeElement.id), 'EDTVALOR');
  assert.deepEqual(alerts, ['Aviso!']);
  await page.close();
});

test('navigation inside an event draws the new form with its start-up script and focus', async () => {
  const { page } = await openPage();
  await page.click('#BTNIR');
  await page.waitForSelector('#segundo');
  assert.equal(await page.title(), 'Segundo');
  assert.deepEqual(await page.evaluate(() => window.ordem), ['depoisDeNavegar']);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'EDTCODIGO');
  await page.close();
});

// Every event sent by the page, as its posted body.
function watchEvents(page) {
  const posted = [];
  page.on('request', (r) => { if (r.url().endsWith('/event')) posted.push(r.postData()); });
  return posted;
}

test('a number edit takes the decimal comma, steps with the arrow keys and holds up only the events that read a refused value', async () => {
  const { page, alerts } = await openPage();
  const posted = watchEvents(page);
  await page.click('#EDTVALOR', { clickCount: 3 });
  await page.keyboard.type('18,5x');  // a letter never gets in; the comma does
  assert.equal(await page.inputValue('#EDTVALOR'), '18,5');
  await page.click('#BTNAPLICAR');
  await page.waitForFunction(() => document.getElementById('EDTVALOR').value === '37');
  await page.focus('#EDTVALOR');
  await page.keyboard.press('ArrowUp');  // step 0,5
  assert.equal(await page.inputValue('#EDTVALOR'), '37,5');
  await page.fill('#EDTVALOR', '99,9');
  await page.keyboard.press('ArrowUp');  // not past the maximum
  assert.equal(await page.inputValue('#EDTVALOR'), '100');

  // Three decimals: the quantity's own event still runs; the click, which reads the
  // value, is refused: the edit says why (no alert) and takes the focus.
  await page.fill('#EDTVALOR', '1,555');
  assert.equal(await page.$eval('#EDTVALOR', (el) => el.matches(':invalid')), true);
  await page.fill('#EDTQTD', '12');
  await page.click('#EDTNOME');
  await page.waitForFunction(() => document.getElementById('LBLMSG').textContent === 'qtd=12');
  const sent = posted.length;
  await page.click('#BTNAPLICAR');
  await page.waitForFunction(() => document.activeElement.id === 'EDTVALOR');
  assert.equal(posted.length, sent + 1);
  assert.ok(posted.at(-1).includes('EDTVALOR=1%2C555'));
  assert.equal(await page.$eval('#EDTVALOR', (el) => el.validationMessage), 'Digite no máximo 2 casas decimais.');
  assert.equal(await page.$eval('#EDTVALOR', (el) => el.matches(':invalid')), true);
  assert.equal(await page.textContent('#LBLMSG'), 'qtd=12');

  // Mended, the same click goes out.
  await page.fill('#EDTVALOR', '1,55');
  await page.click('#BTNAPLICAR');
  await page.waitForFunction(() => document.getElementById('EDTVALOR').value === '3,1');
  assert.ok(posted.at(-1).includes('EDTVALOR=1%2C55'));

  // An edit out of sight (a closed dialog) takes the server's text back instead of holding
  // every event up.
  await page.fill('#EDTVALOR', 'abc');
  await page.$eval('#EDTVALOR', (el) => { el.style.display = 'none'; });
  await page.click('#BTNAPLICAR');
  await page.waitForFunction(() => document.getElementById('EDTVALOR').value === '6,2');
  assert.ok(posted.at(-1).includes('EDTVALOR=3%2C1'));
  assert.deepEqual(alerts, ['Aviso!', 'Aviso!', 'Aviso!']);
  await page.close();
});

// Each text goes out with an event that reads its edit: the quantity's change, the click
// that doubles the value.
test('the browser and the server give the same answer for every number text', async () => {
  const { page } = await openPage();
  const track = await page.evaluate(() => /"track":(\d+)/.exec(document.documentElement.innerHTML)[1]);
  const texts = [
    ['EDTQTD', '42'], ['EDTQTD', '1.5'], ['EDTQTD', '1e3'], ['EDTQTD', '1000'], ['EDTQTD', '-1'], ['EDTQTD', ' 7 '],
    ['EDTVALOR', '18,5'], ['EDTVALOR', '1,555'], ['EDTVALOR', '18,500'], ['EDTVALOR', 'abc'], ['EDTVALOR', '1.234,56'],
    ['EDTVALOR', '100,01'], ['EDTVALOR', '-0,5'], ['EDTVALOR', ',5'], ['EDTVALOR', '   '],
  ];
  let sequence = 0;  // this page sends no event of its own meanwhile
  for (const [id, text] of texts) {
    sequence += 1;
    const browser = await page.evaluate(([id, text]) => {
      const el = document.getElementById(id);
      el.value = text;
      el.dispatchEvent(new Event('input'));
      return el.validationMessage;
    }, [id, text]);
    const server = await page.evaluate(async ([track, sequence, id, text]) => {
      const [control, event] = id === 'EDTQTD' ? ['EDTQTD', 'change'] : ['BTNAPLICAR', 'click'];
      const body = new URLSearchParams({ vs_track: track, vs_seq: sequence, vs_control: control, vs_event: event, [id]: text });
      const answer = await fetch(window.location.pathname + 'event', { method: 'POST', body });
      return (await answer.json()).error || '';
    }, [track, sequence, id, text]);
    assert.equal(browser, server, `${id}=${JSON.stringify(text)}`);
  }
  await page.close();
});

test('tabs of one browser keep their sessions; a renewed id moves the page; a copied link starts anew', async () => {
  const first = await openPage();
  const second = await openPage();
  const firstUrl = first.page.url();
  await first.page.click('#BTNENTRAR');  // the session moves to a new id
  await first.page.waitForFunction((old) => window.location.href !== old, firstUrl);
  assert.equal(await first.page.textContent('#LBLMSG'), 'entrou');
  for (const { page } of [first, second]) {
    await page.fill('#EDTNOME', 'Bia');
    await page.click('#BTNAPLICAR');
    await page.waitForFunction(() => document.getElementById('LBLMSG').textContent === 'Olá, Bia <b>');
  }
  const renewedUrl = first.page.url();
  await first.page.reload();  // the new address is the session's
  assert.equal(first.page.url(), renewedUrl);
  assert.equal(await first.page.textContent('#LBLMSG'), 'Olá, Bia <b>');

  // The old address and the new one, opened in another browser, are sessions of their own.
  await second.page.goto(firstUrl);
  await second.page.waitForFunction(() => window.VS && document.readyState === 'complete');
  assert.notEqual(second.page.url(), firstUrl);
  const other = await abreNavegador();
  const copied = await other.newPage();
  await copied.goto(renewedUrl);
  await copied.waitForFunction(() => window.VS && document.readyState === 'complete');
  assert.notEqual(copied.url(), renewedUrl);
  assert.equal(await copied.textContent('#LBLMSG'), 'inicial');
  await fechaNavegador(other);
  await first.page.close();
  await second.page.close();
});

// A person's double-click: the first click's answer is back before the second click,
// which the browser counts as the second of two (event.detail 2).
async function humanDoubleClick(page, selector, label) {
  const box = await page.locator(selector).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  const before = await page.textContent(label);
  await page.mouse.down({ clickCount: 1 });
  await page.mouse.up({ clickCount: 1 });
  await page.waitForFunction(([l, t]) => document.querySelector(l).textContent !== t, [label, before]);
  await page.mouse.down({ clickCount: 2 });
  await page.mouse.up({ clickCount: 2 });
  await page.waitForTimeout(300);  // room for a second event to go and come back
}

test('a double-click turns a toggle once, on a button and through a script click; two clicks turn it twice', async () => {
  const { page } = await openPage();
  const posted = watchEvents(page);
  await humanDoubleClick(page, '#BTNALTERNA', '#LBLMSG');
  assert.equal(await page.textContent('#LBLMSG'), 'ligado');
  await humanDoubleClick(page, '#alternar', '#LBLMSG');  // onclick runs BTNALTERNA.click(), as the action channel does
  assert.equal(await page.textContent('#LBLMSG'), 'desligado');
  assert.equal(posted.length, 2);
  assert.deepEqual(posted.map((body) => new URLSearchParams(body).get('vs_seq')), ['1', '2']);

  await page.click('#alternar');
  await page.waitForFunction(() => document.getElementById('LBLMSG').textContent === 'ligado');
  await page.click('#alternar');
  await page.waitForFunction(() => document.getElementById('LBLMSG').textContent === 'desligado');
  await page.close();
});

// The control and event of each event the page sent.
const sentEvents = (posted) => posted.map((body) => {
  const fields = new URLSearchParams(body);
  return `${fields.get('vs_control')} ${fields.get('vs_event')}`;
});

// On a slow link the user clicks while the quantity's change is still on its way: the
// lock keeps the click out for the moment, and takes it once the answer is in, after the
// change that leaving the name's edit sends.
test('a click refused while an event is on its way is taken once that event is answered', async () => {
  const { page } = await openPage();
  const posted = watchEvents(page);
  let answer;
  const held = new Promise((resolve) => { answer = resolve; });
  await page.route('**/event', async (route) => { await held; await route.continue(); }, { times: 1 });
  await page.fill('#EDTQTD', '5');
  await page.focus('#EDTNOME');  // the quantity's change goes out and waits
  await page.waitForFunction(() => document.documentElement.style.cursor === 'wait');
  await page.fill('#EDTNOME', 'Rui');
  await page.click('#BTNAPLICAR');
  answer();
  await page.waitForFunction(() => document.getElementById('LBLMSG').textContent === 'Olá, Rui <b>');
  assert.deepEqual(sentEvents(posted), ['EDTQTD change', 'EDTNOME change', 'BTNAPLICAR click']);
  await page.close();
});

// Leaving the name's edit by pressing the button sends its change; its answer, back
// before the button is released, pushes the button down the page. It waits for the
// release, so the click still lands on the button.
test('an answer that comes back while a button is pressed waits for its release, and the click lands', async () => {
  const { page } = await openPage();
  const posted = watchEvents(page);
  await page.route('**/event', async (route) => {
    const response = await route.fetch();
    const json = await response.json();
    json.scripts.push("document.getElementById('msg').style.paddingTop = '200px';");
    await route.fulfill({ response, json });
  }, { times: 1 });
  await page.fill('#EDTNOME', 'Lia');
  const box = await page.locator('#BTNAPLICAR').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  const answered = page.waitForResponse((r) => r.url().endsWith('/event'));
  await page.mouse.down();
  await answered;
  await page.evaluate(() => new Promise((resolve) => { setTimeout(resolve, 50); }));  // the page has the answer
  await page.mouse.up();
  await page.waitForFunction(() => document.getElementById('LBLMSG').textContent === 'Olá, Lia <b>');
  assert.equal(await page.$eval('#msg', (el) => el.style.paddingTop), '200px');
  assert.deepEqual(sentEvents(posted), ['EDTNOME change', 'BTNAPLICAR click']);
  await page.close();
});

// Holds the page's next event on its way, as a slow link does; `rewrite` may change its
// answer. `sent` resolves once the page has sent it; `release()` lets it go on.
async function holdNextEvent(page, rewrite) {
  let release;
  let arrived;
  const released = new Promise((resolve) => { release = resolve; });
  const sent = new Promise((resolve) => { arrived = resolve; });
  await page.route('**/event', async (route) => {
    arrived();
    await released;
    if (!rewrite) { await route.continue(); return; }
    const response = await route.fetch();
    const json = await response.json();
    rewrite(json);
    await route.fulfill({ response, json });
  }, { times: 1 });
  return { sent, release };
}

// Presses each button as a person does, while the page waits for an answer; `enter`: then
// Enter on "Aplicar" too.
async function pressAll(page, selectors, { enter = false } = {}) {
  for (const selector of selectors) {
    const box = await page.locator(selector).boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  }
  if (enter) {
    await page.focus('#BTNAPLICAR');
    await page.keyboard.press('Enter');
  }
}

// Clicks "Aplicar" once the page is free and waits for its answer: every event the page was
// going to send before it has been sent by then.
async function settle(page, name) {
  await page.waitForFunction(() => document.documentElement.style.cursor === '');
  await page.fill('#EDTNOME', name);
  await page.click('#BTNAPLICAR');
  await page.waitForFunction((n) => document.getElementById('LBLMSG').textContent === `Olá, ${n} <b>`, name);
}

// A second press while a press's event is on its way would act on a page the user has not
// seen yet (a dialog fading out, a row about to be asked about): it does nothing. While a
// field's change is on its way, only the first press is kept.
test('one press, one action: presses made while a press is on its way or held do nothing', async () => {
  const { page } = await openPage();
  const posted = watchEvents(page);
  const cases = [
    ['a click on its way', 'Eva', () => page.click('#BTNALTERNA'), ['BTNALTERNA click']],
    ['a change on its way, the first press held', 'Ana', async () => {
      await page.fill('#EDTQTD', '7');
      await page.focus('#EDTNOME');
    }, ['EDTQTD change', 'BTNALTERNA click']],
  ];
  for (const [name, typed, start, expected] of cases) {
    posted.length = 0;
    const held = await holdNextEvent(page);
    await start();
    await held.sent;
    await pressAll(page, ['#BTNALTERNA', '#BTNAPLICAR', '#BTNALTERNA'], { enter: true });
    held.release();
    await settle(page, typed);
    assert.deepEqual(sentEvents(posted), [...expected, 'EDTNOME change', 'BTNAPLICAR click'], name);
  }
  assert.equal(await page.evaluate(() => document.getElementById('BTNALTERNA').disabled), false);
  await page.close();
});

// The answer to the quantity's change tells the user something through one of its scripts
// while a press is held: the user has not seen it when he pressed, so the press is dropped.
test('a press held while a change is on its way is taken only when the answer told the user nothing', async () => {
  const { page, alerts } = await openPage();
  const posted = watchEvents(page);
  await page.evaluate(() => {  // what the pages' libraries offer, as far as the runtime sees them
    window.jQuery.notify = () => {};
    window.swal = () => {};
  });
  const cases = [
    ['a script that shows nothing', "document.title = 'Teste';", true],
    ['a notice', "jQuery.notify({ message: 'Gravado' }, { type: 'success' });", false],
    ['a dialog box', "swal({ title: '', text: 'Confirma?' }, () => {});", false],
    ['an alert', "alert('Atenção');", false],
    ['a modal dialog opening', "jQuery(document.body).trigger('show.bs.modal');", false],
    ['a modal dialog closing', "jQuery(document.body).trigger('hide.bs.modal');", false],
  ];
  let quantity = 10;
  for (const [name, script, taken] of cases) {
    posted.length = 0;
    quantity += 1;
    const held = await holdNextEvent(page, (json) => { json.init.push(script); });
    await page.fill('#EDTQTD', String(quantity));
    await page.focus('#EDTNOME');
    await held.sent;
    await pressAll(page, ['#BTNALTERNA']);
    held.release();
    await settle(page, `Ivo ${quantity}`);
    assert.deepEqual(sentEvents(posted),
      ['EDTQTD change', ...(taken ? ['BTNALTERNA click'] : []), 'EDTNOME change', 'BTNAPLICAR click'], name);
  }
  assert.deepEqual(alerts.filter((text) => text !== 'Aviso!'), ['Atenção']);
  await page.close();
});

// The session ends behind the page's back (here through an event of its own, as after an
// expiry or a restart): the next event is refused, and the user is told before the page
// goes to a new session.
test('an event of a session that has ended says so, and that nothing was saved, before the page starts anew', async () => {
  const { page, alerts } = await openPage();
  const ended = await page.evaluate(async () => {
    const track = /"track":(\d+)/.exec(document.documentElement.innerHTML)[1];
    const body = new URLSearchParams({ vs_track: track, vs_seq: 50, vs_control: 'BTNSAIR', vs_event: 'click' });
    return (await fetch(`${window.location.pathname}event`, { method: 'POST', body })).json();
  });
  assert.deepEqual(ended, { redirect: '/' });
  const posted = watchEvents(page);
  const url = page.url();
  await page.fill('#EDTNOME', 'Teo');
  await page.click('#BTNAPLICAR');
  await page.waitForURL((address) => address.href !== url);
  await page.waitForFunction(() => window.VS && document.readyState === 'complete');
  assert.deepEqual(sentEvents(posted), ['EDTNOME change']);
  assert.deepEqual(alerts, ['A sessão não existe ou expirou.\n\n'
    + 'A ação não foi concluída e nada foi gravado. Entre novamente para continuar.']);
  assert.equal(await page.textContent('#LBLMSG'), 'inicial');
  await page.close();
});

await executaTestes(tests, async () => {
  await fechaNavegador(browser);
  server.stdin.end();
});
